#pragma once
// Kind "expanel": a panel with a caption bar that rolls it up, and a close button.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinExPanelControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinExPanelControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    RECT CaptionRect{};
    RECT RollUpSkinRect{};
    RECT CloseButtonRect{};
    RECT RollUpButtonRect{};
};
