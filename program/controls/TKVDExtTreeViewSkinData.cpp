/*
 * Moves the fields of a tree view skin record between the object and an ini file. One constant
 * table pairs each key name with the member it belongs to and, in many cases, a default; loading
 * and saving both run through that table, so neither has code for single keys. Both directions
 * call the base class first and then the table, handing it the object, the file and IDName.
 */
#include "controls/TKVDExtTreeViewSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace ext_tree_view_keys
{
using T = TspSkinKeyTable<TKVDExtTreeViewSkinData>;
// A new key belongs in both lists: the first binds name, member and default, the second repeats
// the same 22 names in an order of its own, FontHeight before FontStyle for example. The defaults
// given here equal the member initialisers in the class, so a change to one has to be made in the
// other too, or the two disagree about a fresh record.
const T Keys{{
                 T::Text("FontName", &TKVDExtTreeViewSkinData::FontName, "Arial"),
                 T::Styles("FontStyle", &TKVDExtTreeViewSkinData::FontStyle),
                 T::Int("FontHeight", &TKVDExtTreeViewSkinData::FontHeight, 12),
                 T::Int("FontColor", &TKVDExtTreeViewSkinData::FontColor),
                 T::Text("RootItemFontName", &TKVDExtTreeViewSkinData::RootItemFontName, "Arial"),
                 T::Styles("RootItemFontStyle", &TKVDExtTreeViewSkinData::RootItemFontStyle),
                 T::Int("RootItemFontHeight", &TKVDExtTreeViewSkinData::RootItemFontHeight, 12),
                 T::Int("RootItemFontColor", &TKVDExtTreeViewSkinData::RootItemFontColor),
                 T::Text("SkinHeaderName", &TKVDExtTreeViewSkinData::SkinHeaderName, "resizebutton"),
                 T::Text("SkinCheckBoxName", &TKVDExtTreeViewSkinData::SkinCheckBoxName, "checkbox"),
                 T::Text("SkinVScrollName", &TKVDExtTreeViewSkinData::SkinVScrollName, "vscrollbar"),
                 T::Text("SkinHScrollName", &TKVDExtTreeViewSkinData::SkinHScrollName, "hscrollbar"),
                 T::Int("ItemColor", &TKVDExtTreeViewSkinData::ItemColor, 16777215),
                 T::Int("ItemSecondColor", &TKVDExtTreeViewSkinData::ItemSecondColor, 8421504),
                 T::Int("ItemActiveColor", &TKVDExtTreeViewSkinData::ItemActiveColor, -16777197),
                 T::Int("GridColor", &TKVDExtTreeViewSkinData::GridColor),
                 T::Int("LevelDrawColor", &TKVDExtTreeViewSkinData::LevelDrawColor),
                 T::Int("TransparentColor", &TKVDExtTreeViewSkinData::TransparentColor, 16711935),
                 T::Int("FontActiveColor", &TKVDExtTreeViewSkinData::FontActiveColor, 16711680),
                 T::Int("FontSelectedColor", &TKVDExtTreeViewSkinData::FontSelectedColor),
                 T::Rect("Expand", &TKVDExtTreeViewSkinData::Expand),
                 T::Rect("NotExpand", &TKVDExtTreeViewSkinData::NotExpand),
             },
             {"FontName",         "FontHeight",         "FontStyle",         "FontColor",
              "RootItemFontName", "RootItemFontHeight", "RootItemFontStyle", "RootItemFontColor",
              "SkinHeaderName",   "SkinCheckBoxName",   "SkinVScrollName",   "SkinHScrollName",
              "ItemColor",        "ItemSecondColor",    "ItemActiveColor",   "GridColor",
              "LevelDrawColor",   "TransparentColor",   "FontActiveColor",   "FontSelectedColor",
              "Expand",           "NotExpand"}};
} // namespace ext_tree_view_keys
} // namespace

TKVDExtTreeViewSkinData::TKVDExtTreeViewSkinData(const String& AIDName) : TspDataSkinControl(AIDName) {}

void TKVDExtTreeViewSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinControl::LoadFromFile(IniFile);
    // The table covers just the keys this class adds, so the base call above cannot be dropped.
    ext_tree_view_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDExtTreeViewSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinControl::SaveToFile(IniFile);
    // Uses the same table as loading, which keeps key names and members paired alike in both
    // directions.
    ext_tree_view_keys::Keys.Save(*this, IniFile, IDName);
}
