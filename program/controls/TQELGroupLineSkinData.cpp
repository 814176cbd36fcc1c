/*
 * Reads and writes the group line's skin values through one constant table of key names and
 * members. Both directions run the selection class first, which in turn runs its own base. The
 * table is then applied to this object, so one call covers the inherited values and the seven
 * added here.
 */
#include "controls/TQELGroupLineSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace group_line_keys
{
using T = TspSkinKeyTable<TQELGroupLineSkinData>;
// The quoted name is the key and the pointer picks the member, so renaming a member leaves the key
// as it is.
const T Keys{
    {
        T::Rect("HeaderRect", &TQELGroupLineSkinData::HeaderRect),
        T::Rect("HeaderSelectedRect", &TQELGroupLineSkinData::HeaderSelectedRect),
        T::Rect("HeaderDisabledRect", &TQELGroupLineSkinData::HeaderDisabledRect),
        T::Rect("OpenHeaderRect", &TQELGroupLineSkinData::OpenHeaderRect),
        T::Rect("OpenHeaderSelectedRect", &TQELGroupLineSkinData::OpenHeaderSelectedRect),
        T::Rect("OpenHeaderDisabledRect", &TQELGroupLineSkinData::OpenHeaderDisabledRect),
        T::Int("DrawOffset", &TQELGroupLineSkinData::DrawOffset),
    },
};
} // namespace group_line_keys
} // namespace

TQELGroupLineSkinData::TQELGroupLineSkinData(const String& AIDName) : TQELSelectionSkinData(AIDName) {}

void TQELGroupLineSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TQELSelectionSkinData::LoadFromFile(IniFile);
    group_line_keys::Keys.Load(*this, IniFile, IDName);
}

void TQELGroupLineSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TQELSelectionSkinData::SaveToFile(IniFile);
    group_line_keys::Keys.Save(*this, IniFile, IDName);
}
