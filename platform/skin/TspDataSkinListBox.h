#pragma once
// Kind "listbox": a list: its frame, an item in normal, active (selected) and focused picture, the
// item text area and fonts, and the records of its scroll bars.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinListBox : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinListBox(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT ItemRect{};
    RECT ActiveItemRect{};
    RECT FocusItemRect{};
    RECT ItemTextRect{};
    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int ActiveFontColor = 0;
    int FocusFontColor = 0;
    String VScrollBarName = "vscrollbar";
    String HScrollBarName = "hscrollbar";
};
