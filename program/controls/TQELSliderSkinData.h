#pragma once
// Kind "qelslider": the track left and right of the button and the button, normal and disabled.

#include "skin/TspDataSkinCustomControl.h"

class TQELSliderSkinData : public TspDataSkinCustomControl
{
public:
    explicit TQELSliderSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    int MaskButtonPicture = -1;
    RECT LeftTrackFrame{};
    RECT RightTrackFrame{};
    RECT ButtonRect{};
    RECT DisabledLeftTrackFrame{};
    RECT DisabledRightTrackFrame{};
    RECT DisabledButtonRect{};
    int FrameSize = 0;
    int OrientationType = -1;
};
