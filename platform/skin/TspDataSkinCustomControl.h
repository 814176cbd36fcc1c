#pragma once
// A record whose picture is fitted to the control's size by the nine-part builder: four corner
// points, the client rectangle inside the picture, per-edge stretch (true) or tiling (false) and
// how the client part is fitted.

#include "skin/TspDataSkinControl.h"

class TspDataSkinCustomControl : public TspDataSkinControl
{
public:
    explicit TspDataSkinCustomControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    POINT LTPoint{};
    POINT RTPoint{};
    POINT LBPoint{};
    POINT RBPoint{};
    RECT ClRect{};
    bool LeftStretch = false;
    bool TopStretch = false;
    bool RightStretch = false;
    bool BottomStretch = false;
    bool StretchEffect = false;
    TspStretchType StretchType = spstFull;
};
