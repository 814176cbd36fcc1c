#pragma once
// Kind "button": a push button in its normal ("skinrect"), active (mouse over), pressed and disabled
// picture, with its caption font and one caption colour per state. A button whose pictures hold
// its symbol has no caption.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinButtonControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinButtonControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int ActiveFontColor = 0;
    int DownFontColor = 0;
    int DisabledFontColor = 8421504;
    RECT ActiveSkinRect{};
    RECT DownSkinRect{};
    RECT DisabledSkinRect{};
};
