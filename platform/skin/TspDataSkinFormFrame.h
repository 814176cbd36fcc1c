#pragma once
// The form frame of a skin (section "FORMINFO"): the frame picture ("skinrect", active window) and
// its inactive picture, the caption area and font, the caption buttons (close, maximize, restore,
// minimize, system menu) in normal, active and pressed picture at their places in the caption,
// and the smallest size a skinned form may take.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinFormFrame : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinFormFrame(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT InActiveSkinRect{};
    RECT CaptionRect{};
    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int InActiveFontColor = 8421504;
    int ButtonsOffset = 4;
    RECT CloseButtonRect{};
    RECT ActiveCloseButtonRect{};
    RECT DownCloseButtonRect{};
    RECT MaxButtonRect{};
    RECT ActiveMaxButtonRect{};
    RECT DownMaxButtonRect{};
    RECT RestoreButtonRect{};
    RECT ActiveRestoreButtonRect{};
    RECT DownRestoreButtonRect{};
    RECT MinButtonRect{};
    RECT ActiveMinButtonRect{};
    RECT DownMinButtonRect{};
    RECT SysMenuButtonRect{};
    RECT ActiveSysMenuButtonRect{};
    RECT DownSysMenuButtonRect{};
    int MinWidth = 120;
    int MinHeight = 60;
};
