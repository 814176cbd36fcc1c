#pragma once
// Kind "panellistview": a list of panels: header, check box and scroll bar records, font and item
// colours.

#include "skin/TspDataSkinCustomControl.h"

class TKVDPanelListViewSkinData : public TspDataSkinCustomControl
{
public:
    explicit TKVDPanelListViewSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String SkinHeaderName = "resizebutton";
    String SkinCheckBoxName = "checkbox";
    String SkinVScrollName = "vscrollbar";
    String FontName = "Arial";
    int FontHeight = 12;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int ItemColor = 16777215;
    int ItemSecondColor = 8421504;
    int ItemActiveColor = -16777197;
    int GridColor = 0;
};
