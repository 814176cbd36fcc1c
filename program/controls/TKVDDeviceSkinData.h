#pragma once
// Kind "videodevice": the picture of a device, the place of its screen, the screen's aspect and the
// transparent colour.

#include "skin/TspDataSkinCustomControl.h"

class TKVDDeviceSkinData : public TspDataSkinCustomControl
{
public:
    explicit TKVDDeviceSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT DeviceRect{};
    RECT ScreenRect{};
    int AspectX = 0;
    int AspectY = 0;
    int TransparentColor = 0;
};
