#pragma once
// Kind "selection": a selection of the timeline in active and disabled picture with its fade
// colours; base of "audioselection", "line" and "groupline".

#include "skin/TspDataSkinCustomControl.h"

class TQELSelectionSkinData : public TspDataSkinCustomControl
{
public:
    explicit TQELSelectionSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT ActivedRect{};
    RECT DisabledRect{};
    int FadeColor = 0;
    int SelectFadeColor = 0;
    int DisabledFadeColor = 0;
};
