#pragma once
// Kind "storyboard": a strip of frames and transitions: frame, transition and caption pictures in
// normal, active, selected and disabled state, the empty transition place, the text and caption
// fonts and the transparent colour.

#include "skin/TspDataSkinCustomControl.h"

class TKVDStoryBoardSkinData : public TspDataSkinCustomControl
{
public:
    explicit TKVDStoryBoardSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT EmptyTransImage{};
    RECT FrameRect{};
    POINT FrameLTPoint{};
    POINT FrameRBPoint{};
    RECT TransRect{};
    POINT TransLTPoint{};
    POINT TransRBPoint{};
    RECT CaptionRect{};
    POINT CaptionLTPoint{};
    POINT CaptionRBPoint{};
    RECT ActFrameRect{};
    POINT ActFrameLTPoint{};
    POINT ActFrameRBPoint{};
    RECT ActTransRect{};
    POINT ActTransLTPoint{};
    POINT ActTransRBPoint{};
    RECT ActCaptionRect{};
    POINT ActCaptionLTPoint{};
    POINT ActCaptionRBPoint{};
    RECT SelFrameRect{};
    POINT SelFrameLTPoint{};
    POINT SelFrameRBPoint{};
    RECT SelTransRect{};
    POINT SelTransLTPoint{};
    POINT SelTransRBPoint{};
    RECT SelCaptionRect{};
    POINT SelCaptionLTPoint{};
    POINT SelCaptionRBPoint{};
    RECT DisFrameRect{};
    POINT DisFrameLTPoint{};
    POINT DisFrameRBPoint{};
    RECT DisTransRect{};
    POINT DisTransLTPoint{};
    POINT DisTransRBPoint{};
    RECT DisCaptionRect{};
    POINT DisCaptionLTPoint{};
    POINT DisCaptionRBPoint{};
    String TextFontName = "Arial";
    TspFontStyles TextFontStyle{};
    int TextFontHeight = 14;
    int TextFontColor = 0;
    String CaptionFontName = "Arial";
    TspFontStyles CaptionFontStyle{};
    int CaptionFontHeight = 14;
    int CaptionFontColor = 0;
    int TransparentColor = 0;
};
