#pragma once
// Kind "checklistbox": a list box whose items carry a check box.

#include "skin/TspDataSkinListBox.h"

class TspDataSkinCheckListBox : public TspDataSkinListBox
{
public:
    explicit TspDataSkinCheckListBox(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT CheckImageRect{};
    RECT UnCheckImageRect{};
};
