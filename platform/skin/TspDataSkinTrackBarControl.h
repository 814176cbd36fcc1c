#pragma once
// Kind "trackbar": a track bar's pictures (normal, active, disabled), the area the thumb runs in and
// the thumb in three states, with an optional transparent colour for the thumb.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinTrackBarControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinTrackBarControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT ActiveSkinRect{};
    RECT DisableSkinRect{};
    RECT TrackArea{};
    RECT ButtonRect{};
    RECT ActiveButtonRect{};
    RECT DisableButtonRect{};
    bool Vertical = false;
    bool ButtonTransparent = false;
    int ButtonTransparentColor = 0;
};
