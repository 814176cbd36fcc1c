#pragma once
// Kind "memo": a multi-line edit: the edit keys plus background colours.

#include "skin/TspDataSkinEditControl.h"

class TspDataSkinMemoControl : public TspDataSkinEditControl
{
public:
    explicit TspDataSkinMemoControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    int BGColor = 16777215;
    int ActiveBGColor = 16777215;
};
