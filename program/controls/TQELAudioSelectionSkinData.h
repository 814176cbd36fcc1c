#pragma once
// Kind "audioselection": an audio selection open to the left, closed or open to the right, each in
// normal, client, selected and disabled picture with its corner points, and the wave colour.

#include "controls/TQELSelectionSkinData.h"

class TQELAudioSelectionSkinData : public TQELSelectionSkinData
{
public:
    explicit TQELAudioSelectionSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT LeftOpenRect{};
    RECT LeftOpenClientRect{};
    RECT LeftOpenSelectedRect{};
    RECT LeftOpenDisabledRect{};
    RECT ClosedRect{};
    RECT ClosedClientRect{};
    RECT ClosedSelectedRect{};
    RECT ClosedDisabledRect{};
    RECT RightOpenRect{};
    RECT RightOpenClientRect{};
    RECT RightOpenSelectedRect{};
    RECT RightOpenDisabledRect{};
    POINT LTLOPoint{};
    POINT RTLOPoint{};
    POINT LBLOPoint{};
    POINT RBLOPoint{};
    POINT LTCPoint{};
    POINT RTCPoint{};
    POINT LBCPoint{};
    POINT RBCPoint{};
    POINT LTROPoint{};
    POINT RTROPoint{};
    POINT LBROPoint{};
    POINT RBROPoint{};
    int WaveColor = 0;
};
