#pragma once
// Kind "scaleslider": a scale slider with a select area, cursor, moving cursor and markers.

#include "skin/TspDataSkinCustomControl.h"

class TQELScaleSliderSkinData : public TspDataSkinCustomControl
{
public:
    explicit TQELScaleSliderSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT SelectAreaRect{};
    RECT ClSARect{};
    POINT LTSAPoint{};
    POINT RTSAPoint{};
    POINT LBSAPoint{};
    POINT RBSAPoint{};
    RECT CursorRect{};
    RECT MoveCursorRect{};
    RECT MarkerRect{};
    RECT ActivedMarkerRect{};
    RECT FixedMarkerRect{};
    int TransparentColor = 0;
};
