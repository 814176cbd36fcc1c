#pragma once
// Kind "switch": a two-state switch; "skinrect" is the off picture, "activeskinrect" the on one.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinSwitchControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinSwitchControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT ActiveSkinRect{};
};
