#pragma once
// Kind "scrollbar": a scroll bar: the track area, the two arrow buttons and the thumb, each in
// normal, active and pressed picture; the thumb is fitted between its two offsets.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinScrollBarControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinScrollBarControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT TrackArea{};
    RECT UpButtonRect{};
    RECT ActiveUpButtonRect{};
    RECT DownUpButtonRect{};
    RECT DownButtonRect{};
    RECT ActiveDownButtonRect{};
    RECT DownDownButtonRect{};
    RECT ThumbRect{};
    RECT ActiveThumbRect{};
    RECT DownThumbRect{};
    int ThumbOffset1 = 0;
    int ThumbOffset2 = 0;
};
