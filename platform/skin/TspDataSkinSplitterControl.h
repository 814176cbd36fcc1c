#pragma once
// Kind "splitter": the grip between two resizable parts; only the base keys.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinSplitterControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinSplitterControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;
};
