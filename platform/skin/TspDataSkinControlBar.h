#pragma once
// Kind "controlbar": a bar of tool bands, each drawn from "itemrect".

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinControlBar : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinControlBar(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT ItemRect{};
};
