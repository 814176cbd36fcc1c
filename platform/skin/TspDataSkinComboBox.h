#pragma once
// Kind "combobox": the box in normal and active picture, the drop-down button in four states, the
// item pictures and fonts, and the record of the drop-down list.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinComboBox : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinComboBox(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT ActiveSkinRect{};
    RECT ItemRect{};
    RECT ActiveItemRect{};
    RECT FocusItemRect{};
    RECT ButtonRect{};
    RECT ActiveButtonRect{};
    RECT DownButtonRect{};
    RECT UnEnabledButtonRect{};
    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int ActiveFontColor = 0;
    int FocusFontColor = 0;
    String ListBoxName = "listbox";
};
