#pragma once
// Kind "formshadow": the picture of a form's shadow and its spacing on each side.

#include "skin/TspDataSkinCustomControl.h"

class TKVDFormShadowSkinData : public TspDataSkinCustomControl
{
public:
    explicit TKVDFormShadowSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    int FormImageIndex = -1;
    int LeftSpacing = 0;
    int TopSpacing = 0;
    int RightSpacing = 0;
    int BottomSpacing = 0;
};
