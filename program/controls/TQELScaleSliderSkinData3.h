#pragma once
// Kind "scaleslider3": the timeline's scale slider with select, big select and critical select
// areas, the critical label, the cursor and moving cursor in normal and small picture, and the
// markers in normal, active and fixed state.

#include "skin/TspDataSkinCustomControl.h"

class TQELScaleSliderSkinData3 : public TspDataSkinCustomControl
{
public:
    explicit TQELScaleSliderSkinData3(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT SelectAreaRect{};
    RECT ClSARect{};
    POINT LTSAPoint{};
    POINT RTSAPoint{};
    POINT LBSAPoint{};
    POINT RBSAPoint{};
    RECT BigSelectAreaRect{};
    RECT ClBSRect{};
    POINT LTBSPoint{};
    POINT RTBSPoint{};
    POINT LBBSPoint{};
    POINT RBBSPoint{};
    RECT CriticalSelectAreaRect{};
    RECT ClCSRect{};
    POINT LTCSPoint{};
    POINT RTCSPoint{};
    POINT LBCSPoint{};
    POINT RBCSPoint{};
    RECT CriticalLabelRect{};
    RECT CursorRect{};
    RECT SmallCursorRect{};
    int YForSmallCursor = 0;
    RECT MoveCursorRect{};
    RECT SmallMoveCursorRect{};
    int YForMoveCursor = 0;
    RECT MarkerRect{};
    RECT ActivedMarkerRect{};
    RECT FixedMarkerRect{};
    int YForMarker = 0;
    int TransparentColor = 0;
};
