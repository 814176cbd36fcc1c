#pragma once
// Kind "envelope": line and point colours of a volume envelope, normal, disabled and selected.

#include "skin/TspDataSkinCustomControl.h"

class TQELEnvelopeSkinData : public TspDataSkinCustomControl
{
public:
    explicit TQELEnvelopeSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    int LineColor = 0;
    int DisabledLineColor = 0;
    int SelectedLineColor = 0;
    int PointColor = 0;
    int DisabledPointColor = 0;
    int SelectedPointColor = 0;
};
