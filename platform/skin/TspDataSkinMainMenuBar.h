#pragma once
// Kind "mainmenubar": a menu bar and its items in normal and active picture.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinMainMenuBar : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinMainMenuBar(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT ItemRect{};
    RECT ActiveItemRect{};
    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int ActiveFontColor = 0;
};
