#pragma once
// Kind "listview": a list view: its frame, item font and colours, and the records of its column
// header buttons and scroll bars.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinListView : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinListView(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int BGColor = 16777215;
    int ActiveFontColor = 16777215;
    int ActiveColor = 8388608;
    String HeaderName = "resizebutton";
    String VScrollBarName = "vscrollbar";
    String HScrollBarName = "hscrollbar";
};
