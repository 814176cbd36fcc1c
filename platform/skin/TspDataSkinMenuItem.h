#pragma once
// A popup menu item (section "MENUITEM") in normal, active and disabled look, the check and radio
// marks, the divider and the arrow of a submenu.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinMenuItem : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinMenuItem(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT ActiveSkinRect{};
    RECT DividerRect{};
    RECT CheckImageRect{};
    RECT RadioImageRect{};
    RECT ArrowImageRect{};
    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int ActiveFontColor = 16777215;
    int UnEnabledFontColor = 8421504;
    int ItemHeight = 20;
};
