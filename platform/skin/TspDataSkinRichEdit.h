#pragma once
// Kind "richedit": a formatted-text box: its frame, background and default font.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinRichEdit : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinRichEdit(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int BGColor = 16777215;
};
