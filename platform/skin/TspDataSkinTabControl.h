#pragma once
// Kind "tab": a page control: the page frame ("skinrect") and a tab in normal, active (selected),
// focused and mouse-over picture, with the tab font.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinTabControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinTabControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT TabRect{};
    RECT ActiveTabRect{};
    RECT FocusTabRect{};
    RECT MouseInTabRect{};
    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int ActiveFontColor = 0;
};
