/*
 * Holds the text, axis and grid settings of a graph as public values that have defaults from
 * construction on and travel to and from an ini file.
 */
#pragma once
// Kind "traffgraphic": font, axis and grid of a traffic graph.

#include "skin/TspDataSkinCustomControl.h"

class TKVDTraffGraphicSkinData : public TspDataSkinCustomControl
{
public:
    explicit TKVDTraffGraphicSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    TspFontStyles FontStyle{};
    int FontHeight = 14;
    int FontColor = 0;
    int AxisColor = 32768;
    int AxisWidth = 1;
    int GridColor = 8421504;
    int GridWidth = 1;
};
