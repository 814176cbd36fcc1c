#pragma once
// Kind "line": a timeline line: its header in four pictures with corner points, the left and right
// part of the line in normal, disabled and selected picture, and its offsets.

#include "controls/TQELSelectionSkinData.h"

class TQELLineSkinData : public TQELSelectionSkinData
{
public:
    explicit TQELLineSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT HeaderRect{};
    RECT HeaderClientRect{};
    RECT HeaderSelectedRect{};
    RECT HeaderDisabledRect{};
    POINT LTHPoint{};
    POINT RTHPoint{};
    POINT LBHPoint{};
    POINT RBHPoint{};
    RECT LeftLineRect{};
    POINT LLLTPoint{};
    POINT LLRBPoint{};
    RECT DisLeftLineRect{};
    RECT SelLeftLineRect{};
    RECT RightLineRect{};
    POINT RLLTPoint{};
    POINT RLRBPoint{};
    RECT DisRightLineRect{};
    RECT SelRightLineRect{};
    int TopSelectionOffset = 0;
    int BottomSelectionOffset = 0;
    int DrawOffset = 0;
};
