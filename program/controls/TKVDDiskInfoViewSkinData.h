#pragma once
// Kind "diskinfoview": the free and used pictures of the disk-space percentage gauge.

#include "skin/TspDataSkinCustomControl.h"

class TKVDDiskInfoViewSkinData : public TspDataSkinCustomControl
{
public:
    explicit TKVDDiskInfoViewSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT FreeRect{};
    RECT UsedRect{};
};
