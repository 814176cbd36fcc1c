#pragma once
// Kind "panel": a panel's frame picture, its caption area and caption font.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinPanelControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinPanelControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    RECT CaptionRect{};
    int Alignment = 0;
};
