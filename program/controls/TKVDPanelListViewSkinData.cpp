/*
 * Loads and saves the skin record of a list of panels: the names of the records for its parts, a
 * font, and the item and grid colours. The base class handles its share first, then one key table
 * does the rest in both directions.
 */
#include "controls/TKVDPanelListViewSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace panel_list_view_keys
{
using T = TspSkinKeyTable<TKVDPanelListViewSkinData>;
// The optional third argument repeats the initialiser the field has in the header, for example 12
// for FontHeight. Change both together, or a newly constructed object and the table will disagree
// about the default.
const T Keys{
    {
        T::Text("SkinHeaderName", &TKVDPanelListViewSkinData::SkinHeaderName, "resizebutton"),
        T::Text("SkinCheckBoxName", &TKVDPanelListViewSkinData::SkinCheckBoxName, "checkbox"),
        T::Text("SkinVScrollName", &TKVDPanelListViewSkinData::SkinVScrollName, "vscrollbar"),
        T::Text("FontName", &TKVDPanelListViewSkinData::FontName, "Arial"),
        T::Int("FontHeight", &TKVDPanelListViewSkinData::FontHeight, 12),
        T::Styles("FontStyle", &TKVDPanelListViewSkinData::FontStyle),
        T::Int("FontColor", &TKVDPanelListViewSkinData::FontColor),
        T::Int("ItemColor", &TKVDPanelListViewSkinData::ItemColor, 16777215),
        T::Int("ItemSecondColor", &TKVDPanelListViewSkinData::ItemSecondColor, 8421504),
        T::Int("ItemActiveColor", &TKVDPanelListViewSkinData::ItemActiveColor, -16777197),
        T::Int("GridColor", &TKVDPanelListViewSkinData::GridColor),
    },
};
} // namespace panel_list_view_keys
} // namespace

TKVDPanelListViewSkinData::TKVDPanelListViewSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TKVDPanelListViewSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    panel_list_view_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDPanelListViewSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    panel_list_view_keys::Keys.Save(*this, IniFile, IDName);
}
