#pragma once
// Kind "scrollbox": a scrolling area with an optional background picture.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinScrollBoxControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinScrollBoxControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    int BGPictureIndex = -1;
};
