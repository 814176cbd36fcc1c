#pragma once
// Kind "treeview": a tree's frame picture, its item font and background colour.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinTreeView : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinTreeView(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int BGColor = 0;
};
