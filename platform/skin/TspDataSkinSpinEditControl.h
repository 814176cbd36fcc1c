#pragma once
// Kind "spinedit": an edit with an up-down part: its pictures, font and the up-down record.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinSpinEditControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinSpinEditControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT ActiveSkinRect{};
    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int DisabledFontColor = 8421504;
    String UpDownName = "vupdown";
};
