#pragma once
// Kind "animate": an animation from a strip of frames shown one after another.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinAnimateControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinAnimateControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    int FramesCount = 1;
    int TimerInterval = 50;
    bool CycleMode = false;
};
