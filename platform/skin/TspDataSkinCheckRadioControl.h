#pragma once
// Kind "checkradio": a check or radio box: the box in checked and unchecked state, normal, active
// (mouse over) and disabled, and the caption font.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinCheckRadioControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinCheckRadioControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int ActiveFontColor = 0;
    int UnEnabledFontColor = 8421504;
    RECT CheckImageRect{};
    RECT UnCheckImageRect{};
    RECT ActiveCheckImageRect{};
    RECT ActiveUnCheckImageRect{};
    RECT UnEnabledCheckImageRect{};
    RECT UnEnabledUnCheckImageRect{};
};
