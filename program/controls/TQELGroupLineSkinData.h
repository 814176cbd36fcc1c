#pragma once
// Kind "groupline": the header of a line group, closed and open, in normal, selected and disabled
// picture, and the drawing offset.

#include "controls/TQELSelectionSkinData.h"

class TQELGroupLineSkinData : public TQELSelectionSkinData
{
public:
    explicit TQELGroupLineSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT HeaderRect{};
    RECT HeaderSelectedRect{};
    RECT HeaderDisabledRect{};
    RECT OpenHeaderRect{};
    RECT OpenHeaderSelectedRect{};
    RECT OpenHeaderDisabledRect{};
    int DrawOffset = 0;
};
