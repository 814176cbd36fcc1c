#pragma once
// Kind "thumbnailbrowser": item and text pictures of the browser's views with the picture above
// ("PT"), left of its text ("PL") and without information ("PWI"), in normal, selected and active
// state, the fonts of the views, the line intervals and the records of the two scroll buttons.

#include "skin/TspDataSkinCustomControl.h"

class TKVDThumbnailBrowserData : public TspDataSkinCustomControl
{
public:
    explicit TKVDThumbnailBrowserData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT PTItemRect{};
    POINT PTLTIPoint{};
    POINT PTRBIPoint{};
    RECT PTSelectItemRect{};
    POINT PTLTSIPoint{};
    POINT PTRBSIPoint{};
    RECT PTActiveItemRect{};
    POINT PTLTSAPoint{};
    POINT PTRBSAPoint{};
    RECT PTTextRect{};
    POINT PTLTTPoint{};
    POINT PTRBTPoint{};
    RECT PTSelectTextRect{};
    POINT PTLTSTPoint{};
    POINT PTRBSTPoint{};
    RECT PTActiveTextRect{};
    POINT PTLTATPoint{};
    POINT PTRBATPoint{};
    RECT PLItemRect{};
    POINT PLLTIPoint{};
    POINT PLRBIPoint{};
    RECT PLSelectItemRect{};
    POINT PLLTSIPoint{};
    POINT PLRBSIPoint{};
    RECT PLActiveItemRect{};
    POINT PLLTSAPoint{};
    POINT PLRBSAPoint{};
    RECT PLTextRect{};
    POINT PLLTTPoint{};
    POINT PLRBTPoint{};
    RECT PLSelectTextRect{};
    POINT PLLTSTPoint{};
    POINT PLRBSTPoint{};
    RECT PLActiveTextRect{};
    POINT PLLTATPoint{};
    POINT PLRBATPoint{};
    RECT PWIItemRect{};
    POINT PWILTIPoint{};
    POINT PWIRBIPoint{};
    RECT PWISelectItemRect{};
    POINT PWILTSIPoint{};
    POINT PWIRBSIPoint{};
    RECT PWIActiveItemRect{};
    POINT PWILTSAPoint{};
    POINT PWIRBSAPoint{};
    String PTFontName = "Arial";
    int PTFontHeight = 14;
    TspFontStyles PTFontStyle{};
    int PTFontColor = 0;
    String PLFontName = "Arial";
    int PLFontHeight = 14;
    TspFontStyles PLFontStyle{};
    int PLFontColor = 0;
    String PLFontName1 = "Arial";
    int PLFontHeight1 = 14;
    TspFontStyles PLFontStyle1{};
    int PLFontColor1 = 0;
    int FirstTextInterval = 0;
    int SecondTextInterval = 0;
    String LeftButtonSkinDataName = "button";
    String RightButtonSkinDataName = "button";
};
