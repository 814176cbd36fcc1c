#pragma once
// Kind "treecombobox": a combo box with a drop-down tree: its points, focused and disabled pictures,
// the records of its tree, panel and button, its font and the drop-down triangle.

#include "skin/TspDataSkinControl.h"

class TKVDTreeComboBoxSkinData : public TspDataSkinControl
{
public:
    explicit TKVDTreeComboBoxSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    POINT LTPoint{};
    POINT RBPoint{};
    RECT FocusedSkinRect{};
    RECT DisabledSkinRect{};
    String SkinExtTreeViewName = "KVDExtTreeView";
    String SkinPanelName = "panel";
    String SkinButtonName = "button";
    String FontName = "Arial";
    TspFontStyles FontStyle{};
    int FontHeight = 12;
    int FontColor = 0;
    RECT TriangleSkinRect{};
    int TriangleTransparentColor = 16711935;
};
