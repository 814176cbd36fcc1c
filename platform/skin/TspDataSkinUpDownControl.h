#pragma once
// Kind "updown": the two arrow buttons of an up-down control, each in normal, active and pressed
// picture.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinUpDownControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinUpDownControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT UpButtonRect{};
    RECT ActiveUpButtonRect{};
    RECT DownUpButtonRect{};
    RECT DownButtonRect{};
    RECT ActiveDownButtonRect{};
    RECT DownDownButtonRect{};
};
