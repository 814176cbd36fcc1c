#pragma once
// Kind "timeline": the colours of the timeline editor's cursor, lines, markers and move frame.

#include "skin/TspDataSkinCustomControl.h"

class TQELTimelineSkinData : public TspDataSkinCustomControl
{
public:
    explicit TQELTimelineSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    int CursorColor = 0;
    int MoveCursorColor = 0;
    int FullLineColor = 0;
    int MarkerColor = 0;
    int ActivedMarkerColor = 0;
    int FixedMarkerColor = 0;
    int MoveRectColor = 0;
};
