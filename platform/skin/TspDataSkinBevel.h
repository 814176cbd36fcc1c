#pragma once
// Kind "bevel": the light and dark lines of a bevel.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinBevel : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinBevel(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    int LightColor = 16777215;
    int DarkColor = 8421504;
};
