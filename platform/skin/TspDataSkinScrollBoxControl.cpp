/*
 * Loads and saves the record of a scrolling area, which adds only the index of a background
 * picture to the base keys.
 */
#include "skin/TspDataSkinScrollBoxControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace scroll_box_control_keys
{
using T = TspSkinKeyTable<TspDataSkinScrollBoxControl>;
// The index is given as -1 here and in the class, not as 0, which would be a plausible picture
// index; keep both places at the same value.
const T Keys{
    {
        T::Int("bgpictureindex", &TspDataSkinScrollBoxControl::BGPictureIndex, -1),
    },
};
} // namespace scroll_box_control_keys
} // namespace

TspDataSkinScrollBoxControl::TspDataSkinScrollBoxControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinScrollBoxControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    scroll_box_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinScrollBoxControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    scroll_box_control_keys::Keys.Save(*this, IniFile, IDName);
}
