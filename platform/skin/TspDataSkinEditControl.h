#pragma once
// Kind "edit": an edit box in its normal and active (focused) picture, its font and font colours,
// and the picture of an optional button inside it in four states; "ButtonSkin" names the button
// record used when the picture has no button of its own.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinEditControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinEditControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT ActiveSkinRect{};
    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int DisabledFontColor = 0;
    int ActiveFontColor = 0;
    RECT ButtonRect{};
    RECT ActiveButtonRect{};
    RECT DownButtonRect{};
    RECT UnEnabledButtonRect{};
    String ButtonSkin = "button";
};
