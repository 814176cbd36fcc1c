#pragma once
// Kind "stdlabel": a text on its parent's background, with its font and the colour of a label
// under the mouse.

#include "skin/TspDataSkinControl.h"

class TspDataSkinStdLabelControl : public TspDataSkinControl
{
public:
    explicit TspDataSkinStdLabelControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int ActiveFontColor = 0;
};
