/*
 * Handles the skin values of a selection, for itself and for the classes built on it. The line and
 * group line classes call these two methods before they apply their own tables. A key added to the
 * table below is therefore loaded and saved for them as well.
 */
#include "controls/TQELSelectionSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace selection_keys
{
using T = TspSkinKeyTable<TQELSelectionSkinData>;
const T Keys{
    {
        T::Rect("ActivedRect", &TQELSelectionSkinData::ActivedRect),
        T::Rect("DisabledRect", &TQELSelectionSkinData::DisabledRect),
        T::Int("FadeColor", &TQELSelectionSkinData::FadeColor),
        T::Int("SelectFadeColor", &TQELSelectionSkinData::SelectFadeColor),
        T::Int("DisabledFadeColor", &TQELSelectionSkinData::DisabledFadeColor),
    },
};
} // namespace selection_keys
} // namespace

TQELSelectionSkinData::TQELSelectionSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TQELSelectionSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    selection_keys::Keys.Load(*this, IniFile, IDName);
}

void TQELSelectionSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    selection_keys::Keys.Save(*this, IniFile, IDName);
}
