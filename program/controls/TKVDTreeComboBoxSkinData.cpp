/*
 * Reads and writes the settings of a combo box with a drop-down tree. One constant table ties each
 * key name to a member, and both directions walk through it, so a setting added there is covered
 * by loading and saving alike. The base class goes first each time, and IDName is handed to the
 * table with the object.
 */
#include "controls/TKVDTreeComboBoxSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace tree_combo_box_keys
{
using T = TspSkinKeyTable<TKVDTreeComboBoxSkinData>;
// The second list repeats the thirteen key names of the first, with one difference in order:
// FontHeight stands before FontStyle. A new key has to be entered in both lists, and a renamed one
// changed in both, or they no longer name the same set.
const T Keys{{
                 T::Point("LTPoint", &TKVDTreeComboBoxSkinData::LTPoint),
                 T::Point("RBPoint", &TKVDTreeComboBoxSkinData::RBPoint),
                 T::Rect("FocusedSkinRect", &TKVDTreeComboBoxSkinData::FocusedSkinRect),
                 T::Rect("DisabledSkinRect", &TKVDTreeComboBoxSkinData::DisabledSkinRect),
                 T::Text("SkinExtTreeViewName", &TKVDTreeComboBoxSkinData::SkinExtTreeViewName, "KVDExtTreeView"),
                 T::Text("SkinPanelName", &TKVDTreeComboBoxSkinData::SkinPanelName, "panel"),
                 T::Text("SkinButtonName", &TKVDTreeComboBoxSkinData::SkinButtonName, "button"),
                 T::Text("FontName", &TKVDTreeComboBoxSkinData::FontName, "Arial"),
                 T::Styles("FontStyle", &TKVDTreeComboBoxSkinData::FontStyle),
                 T::Int("FontHeight", &TKVDTreeComboBoxSkinData::FontHeight, 12),
                 T::Int("FontColor", &TKVDTreeComboBoxSkinData::FontColor),
                 T::Rect("TriangleSkinRect", &TKVDTreeComboBoxSkinData::TriangleSkinRect),
                 T::Int("TriangleTransparentColor", &TKVDTreeComboBoxSkinData::TriangleTransparentColor, 16711935),
             },
             {"LTPoint", "RBPoint", "FocusedSkinRect", "DisabledSkinRect", "SkinExtTreeViewName", "SkinPanelName",
              "SkinButtonName", "FontName", "FontHeight", "FontStyle", "FontColor", "TriangleSkinRect",
              "TriangleTransparentColor"}};
} // namespace tree_combo_box_keys
} // namespace

TKVDTreeComboBoxSkinData::TKVDTreeComboBoxSkinData(const String& AIDName) : TspDataSkinControl(AIDName) {}

void TKVDTreeComboBoxSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinControl::LoadFromFile(IniFile);
    tree_combo_box_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDTreeComboBoxSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinControl::SaveToFile(IniFile);
    tree_combo_box_keys::Keys.Save(*this, IniFile, IDName);
}
