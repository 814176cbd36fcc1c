#pragma once
// Kind "slider": a plain slider drawn from a track picture and a thumb in normal and active state.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinSlider : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinSlider(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT TrackRect{};
    RECT ThumbRect{};
    RECT ActiveThumbRect{};
    bool Vertical = false;
};
