#pragma once
// Kind "diskinfo": the disk-space bar: used, free and remaining parts from a left, middle and right
// piece each, the legend pictures, and the font (keys in lower case).

#include "skin/TspDataSkinCustomControl.h"

class TKVDDiskInfoSkinData : public TspDataSkinCustomControl
{
public:
    explicit TKVDDiskInfoSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    RECT UsedLRect{};
    RECT UsedMRect{};
    RECT UsedRRect{};
    RECT FreeLRect{};
    RECT FreeMRect{};
    RECT FreeRRect{};
    RECT RemainingLRect{};
    RECT RemainingMRect{};
    RECT RemainingRRect{};
    RECT LegendUsedRect{};
    RECT LegendFreeRect{};
    RECT LegendRemainingRect{};
};
