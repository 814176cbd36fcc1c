#pragma once
// The colour set of a skin (section "SKINCOLORS"): the colours that skinned controls use where
// the skin gives no picture, in place of the system colours. Values are platform colours
// 0x00BBGGRR written in decimal (hexadecimal after "$" or "0x" reads as well).

#include "vcl/System.h"

class TCustomIniFile;

class TspSkinColors
{
public:
    TspSkinColors();
    // Resets every colour to its default.
    void SetDefaults();
    void LoadFromFile(const TCustomIniFile* IniFile);
    void SaveToFile(TCustomIniFile* IniFile) const;

    int cBtnFace;
    int cBtnText;
    int cWindow;
    int cWindowText;
    int cHighLight;
    int cHighLightText;
    int cBtnHighLight;
    int cBtnShadow;
    int cBtnDkShadow;
    int cBtnLight;
    int cGrayText;
};
