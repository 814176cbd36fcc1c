#pragma once
// Kind "maskspin": the time spin edit: the edit keys and the records of its up-down and button.

#include "skin/TspDataSkinEditControl.h"

class TKVDMaskSpinSkinData : public TspDataSkinEditControl
{
public:
    explicit TKVDMaskSpinSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String SkinUpDownName = "vupdown";
    String SkinButtonName = "resizebutton";
};
