#pragma once
// Kind "menubutton": a button with a drop-down part in normal, active and pressed picture.

#include "skin/TspDataSkinButtonControl.h"

class TspDataSkinMenuButtonControl : public TspDataSkinButtonControl
{
public:
    explicit TspDataSkinMenuButtonControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT TrackButtonRect{};
    RECT ActiveTrackButtonRect{};
    RECT DownTrackButtonRect{};
};
