#pragma once
// Kind "exttreeview": a tree with header, scroll bars, line and grid colours, expand signs and
// three-state check boxes. Its transparent colour stands under "Transparent".

#include "skin/TspDataSkinTreeView.h"

class TKVDTreeViewSkinData : public TspDataSkinTreeView
{
public:
    explicit TKVDTreeViewSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String SkinHeaderName = "resizebutton";
    String SkinVScrollName = "vscrollbar";
    String SkinHScrollName = "hscrollbar";
    int LineColor = 8421504;
    int ActiveLineColor = -16777197;
    int GridColor = 0;
    int LevelDrawColor = 0;
    int Transparent = 16711935;
    int FontActiveColor = 16711680;
    int FontSelectedColor = 0;
    RECT Expand{};
    RECT NotExpand{};
    RECT SelectExpand{};
    RECT SelectNotExpand{};
    RECT NotChecked{};
    RECT AllChecked{};
    RECT Checked{};
    RECT ClickNotChecked{};
    RECT ClickAllChecked{};
    RECT ClickChecked{};
    RECT ActiveNotChecked{};
    RECT ActiveAllChecked{};
    RECT ActiveChecked{};
};
