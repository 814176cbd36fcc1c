#pragma once
// Kind "relationTV": four border elements with client rectangles and corner points, a foot picture
// and the transparent colour.

#include "skin/TspDataSkinCustomControl.h"

class TKVDRelationTVSkinData : public TspDataSkinCustomControl
{
public:
    explicit TKVDRelationTVSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT LeftRect{};
    RECT LeftClRect{};
    POINT LTLPoint{};
    POINT RTLPoint{};
    POINT LBLPoint{};
    POINT RBLPoint{};
    RECT TopRect{};
    RECT TopClRect{};
    POINT LTTPoint{};
    POINT RTTPoint{};
    POINT LBTPoint{};
    POINT RBTPoint{};
    RECT RightRect{};
    RECT RightClRect{};
    POINT LTRPoint{};
    POINT RTRPoint{};
    POINT LBRPoint{};
    POINT RBRPoint{};
    RECT BottomRect{};
    RECT BottomClRect{};
    POINT LTBPoint{};
    POINT RTBPoint{};
    POINT LBBPoint{};
    POINT RBBPoint{};
    RECT FootRect{};
    int TransparentColor = 0;
};
