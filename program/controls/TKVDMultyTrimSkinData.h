/*
 * Declares a plain record of rectangles, points, offsets and colours for a track bar, with a pair
 * of overrides that exchange it with an INI file. The fields are public because the key table in
 * the .cpp takes pointers to them from outside the class.
 */
#pragma once
// Kind "multytrim": the track bar with selections, fades, zoom and markers (the volume and
// play-position bars of the control panel and the full-screen bar).

#include "skin/TspDataSkinTrackBarControl.h"

class TKVDMultyTrimSkinData : public TspDataSkinTrackBarControl
{
public:
    explicit TKVDMultyTrimSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    // The initialisers from here on make a record that was never loaded hold empty rectangles and
    // zero numbers instead of indeterminate values.
    RECT SmallButtonRect{};
    RECT ActiveSmallButtonRect{};
    int YForThumb = 0;
    RECT ResizeBorderRect{};
    RECT SelectionRect{};
    RECT ClSelRect{};
    POINT LTSelPoint{};
    POINT RTSelPoint{};
    POINT LBSelPoint{};
    POINT RBSelPoint{};
    RECT FadeRect{};
    RECT ClFadeRect{};
    POINT LTFadePoint{};
    POINT RTFadePoint{};
    POINT LBFadePoint{};
    POINT RBFadePoint{};
    RECT LeftBoundaryRect{};
    RECT RightBoundaryRect{};
    RECT ZoomRectLeft{};
    RECT ZoomRectRight{};
    RECT ZoomMoveRect{};
    int YForChangeZoomArea = 0;
    RECT ClZMRect{};
    POINT LTZMPoint{};
    POINT RTZMPoint{};
    POINT LBZMPoint{};
    POINT RBZMPoint{};
    RECT MarkerRect{};
    RECT ActiveMarkerRect{};
    RECT FixedMarkerRect{};
    int YForMarker = 0;
    int TriangleColor = 0;
    int TriangleBorderColor = 0;
    int TransparentColor = 0;
    int YBetweenScale = 0;
};
