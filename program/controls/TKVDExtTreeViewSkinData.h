#pragma once
// Kind "kvdtreeview": a tree on the root record only: item and root-item fonts, the records of its
// header, check box and scroll bars, item and line colours and the expand signs.

#include "skin/TspDataSkinControl.h"

class TKVDExtTreeViewSkinData : public TspDataSkinControl
{
public:
    explicit TKVDExtTreeViewSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    TspFontStyles FontStyle{};
    int FontHeight = 12;
    int FontColor = 0;
    String RootItemFontName = "Arial";
    TspFontStyles RootItemFontStyle{};
    int RootItemFontHeight = 12;
    int RootItemFontColor = 0;
    String SkinHeaderName = "resizebutton";
    String SkinCheckBoxName = "checkbox";
    String SkinVScrollName = "vscrollbar";
    String SkinHScrollName = "hscrollbar";
    int ItemColor = 16777215;
    int ItemSecondColor = 8421504;
    int ItemActiveColor = -16777197;
    int GridColor = 0;
    int LevelDrawColor = 0;
    int TransparentColor = 16711935;
    int FontActiveColor = 16711680;
    int FontSelectedColor = 0;
    RECT Expand{};
    RECT NotExpand{};
};
