#pragma once
// The skinned hint window (section "HINT"): its frame picture, background and font.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinHint : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinHint(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int BGColor = 14745599;
};
