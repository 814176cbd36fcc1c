#pragma once
// The frame of popup menus (section "POPUPWINDOW").

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinPopupWindow : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinPopupWindow(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    int BGColor = 16777215;
};
