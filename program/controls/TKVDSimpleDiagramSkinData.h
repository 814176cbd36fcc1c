/*
 * Holds the font and colours of a simple diagram as public fields, which start with usable
 * defaults and are exchanged with an INI file by the two overrides.
 */
#pragma once
// Kind "simplediagram": font and colours of a simple diagram.

#include "skin/TspDataSkinCustomControl.h"

class TKVDSimpleDiagramSkinData : public TspDataSkinCustomControl
{
public:
    explicit TKVDSimpleDiagramSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    TspFontStyles FontStyle{};
    int FontHeight = 12;
    int FontColor = 16777215;
    int BGColor = 0;
    int GridColor = 8421504;
    int AxisColor = 65535;
    int ActiveSectionColor = 3289650;
    int LineSectionColor = 12632256;
};
