#pragma once
// Kind "grid": cells, fixed cells and the selected and focused cell, with the cell fonts.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinGridControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinGridControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT CellRect{};
    RECT FixedCellRect{};
    RECT SelectCellRect{};
    RECT FocusCellRect{};
    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int FixedFontColor = 0;
    int BGColor = 16777215;
};
