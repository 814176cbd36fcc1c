// Painting and text of a graphic panel item: background and icon pictures or fills, and the
// caption with its coloured and underlined runs.

#include "controls/TQELGraphicControl.h"

#include "controls/TStringColor.h"
#include "vcl/TFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void TQELGraphicControl::GetFontParam(Gdiplus::StringFormat& Format, Gdiplus::Color& FontColor, String& Family,
                                      float& Size, int& Style) const
{
    Family = FFont->Name();
    // The sign of the font height is dropped, and the smaller factor is used so that the text does
    // not outgrow either direction: a height of -12 with factors 1.5 and 2 gives 18. A very small
    // factor can give 0, which the callers must test before making a font.
    Size = static_cast<float>(std::trunc(std::abs(FFont->Height()) * std::min(FAspect[0], FAspect[1]) + 0.5));
    Style = Gdiplus::FontStyleRegular;
    const TFontStyles S = FFont->Style();
    if (S.Contains(fsBold))
        Style |= Gdiplus::FontStyleBold;
    if (S.Contains(fsItalic))
        Style |= Gdiplus::FontStyleItalic;
    if (S.Contains(fsUnderline))
        Style |= Gdiplus::FontStyleUnderline;
    if (S.Contains(fsStrikeOut))
        Style |= Gdiplus::FontStyleStrikeout;
    FontColor = ToGdiColor(FFont->Color());
    // With no flags set, GDI+ wraps the text at the width of the rectangle.
    Format.SetFormatFlags(0);
    Format.SetAlignment(FAlign[0]);
    Format.SetLineAlignment(FAlign[1]);
}

// Painted from back to front: background, icon, caption. A bitmap is stretched to its rectangle
// and replaces the fill, so the colour does not show through the transparent parts of a picture.
void TQELGraphicControl::Paint(Gdiplus::Graphics* Graphics)
{
    if (!FVisible)
        return;
    if (FBackgroundBitmap)
        Graphics->DrawImage(FBackgroundBitmap.get(), FItemRect);
    else if (FColor != clNone)
    {
        Gdiplus::SolidBrush Brush(ToGdiColor(FColor));
        Graphics->FillRectangle(&Brush, FItemRect);
    }
    if (FIconBitmap)
        Graphics->DrawImage(FIconBitmap.get(), FIconRect);
    else if (FIconColor != clNone)
    {
        Gdiplus::SolidBrush Brush(ToGdiColor(FIconColor));
        Graphics->FillRectangle(&Brush, FIconRect);
    }
    DrawText(Graphics, FCaption, FTextRect);
}

// Each coloured or underlined run is drawn by drawing the whole plain text again, clipped to the
// area of that run. The layout, with its wrapping and alignment, is thus worked out on the full
// text every time, and the runs stay in line with the rest, which is drawn last.
void TQELGraphicControl::DrawText(Gdiplus::Graphics* Graphics, const String& Text, const Gdiplus::RectF& Rect)
{
    if (Text.empty())
        return;
    const Gdiplus::TextRenderingHint OldHint = Graphics->GetTextRenderingHint();
    if (FTextAntiAlias)
        Graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    Gdiplus::Region OldClip;
    // The clip is replaced for every run below, so the caller's is kept to limit each new one and
    // to be put back at the end.
    Graphics->GetClip(&OldClip);

    Gdiplus::StringFormat Format;
    Gdiplus::Color FontColor;
    String Family;
    float Size = 0;
    int Style = 0;
    GetFontParam(Format, FontColor, Family, Size, Style);
    String Plain;
    std::vector<TStringColor> Runs;
    ParseColorRuns(Text, Plain, Runs);
    if (Size > 0)
    {
        Gdiplus::Font Font(Family, Size, Style, Gdiplus::UnitPixel);
        Gdiplus::SolidBrush Brush(FontColor);
        Gdiplus::Region AllRuns;
        AllRuns.MakeEmpty();
        // CharStart counts from 1 and GDI+ from 0: a run with CharStart 4 and CharCount 3 covers
        // the characters at 3, 4 and 5 of Plain.
        for (const TStringColor& Run : Runs)
        {
            // The run's glyphs, widened by a pixel to the left, in the run's colour and underline.
            const Gdiplus::CharacterRange Range(Run.CharStart - 1, Run.CharCount);
            // A format of its own holds the measured range; it needs the same alignment as Format,
            // or the region would not lie where the text is drawn.
            Gdiplus::StringFormat RunFormat;
            RunFormat.SetAlignment(Format.GetAlignment());
            RunFormat.SetLineAlignment(Format.GetLineAlignment());
            RunFormat.SetMeasurableCharacterRanges(1, &Range);
            Gdiplus::Region RunRegion;
            Graphics->MeasureCharacterRanges(Plain, -1, &Font, Rect, &RunFormat, 1, &RunRegion);
            Gdiplus::Region Shifted(RunRegion);
            Shifted.Translate(-1.0f, 0.0f);
            RunRegion.Union(&Shifted);
            // SetClip replaces the clip, so without the intersection a run could paint outside the
            // caller's area.
            Gdiplus::Region Clip(OldClip);
            Clip.Intersect(&RunRegion);
            Graphics->SetClip(&Clip);
            Gdiplus::SolidBrush RunBrush(Run.HasColor ? Gdiplus::Color(Run.RunColor) : FontColor);
            // The run alone decides on the underline: one without it is drawn plain even when the
            // font is underlined.
            const int RunStyle = Run.Underline ? (Style | Gdiplus::FontStyleUnderline)
                                               : (Style & ~Gdiplus::FontStyleUnderline);
            Gdiplus::Font RunFont(Family, Size, RunStyle, Gdiplus::UnitPixel);
            Graphics->DrawString(Plain, -1, &RunFont, Rect, &Format, &RunBrush);
            AllRuns.Union(&RunRegion);
        }
        if (!Runs.empty())
        {
            // The remaining text is kept out of the run areas; otherwise it would be painted over
            // the runs in the font's colour.
            Gdiplus::Region Rest(OldClip);
            Rest.Exclude(&AllRuns);
            Graphics->SetClip(&Rest);
        }
        Graphics->DrawString(Plain, -1, &Font, Rect, &Format, &Brush);
        if (!Runs.empty())
            Graphics->SetClip(&OldClip);
    }
    if (FTextAntiAlias)
        Graphics->SetTextRenderingHint(OldHint);
}

// Measures at the current scale, with the wrapping that DrawText uses but without the underlines
// of single runs. On false, Bounds is empty and Lines and Characters are left untouched, so the
// caller must check the result before reading them.
bool TQELGraphicControl::NeedTextRect(Gdiplus::Graphics* Graphics, const String& Text, int* Lines, int* Characters,
                                      Gdiplus::RectF& Bounds) const
{
    Bounds = Gdiplus::RectF();
    if (Text.empty() || !Graphics)
        return false;
    Gdiplus::StringFormat Format;
    Gdiplus::Color FontColor;
    String Family;
    float Size = 0;
    int Style = 0;
    GetFontParam(Format, FontColor, Family, Size, Style);
    if (Size <= 0)
        return false;
    String Plain;
    std::vector<TStringColor> Runs;
    ParseColorRuns(Text, Plain, Runs);
    Gdiplus::Font Font(Family, Size, Style, Gdiplus::UnitPixel);
    INT Fitted = 0, Filled = 0;
    // Fitted counts the characters that found room in FTextRect; fewer than Plain holds means that
    // the caption does not fit, yet the result is still true.
    Graphics->MeasureString(Plain, -1, &Font, FTextRect, &Format, &Bounds, &Fitted, &Filled);
    if (Characters)
        *Characters = Fitted;
    if (Lines)
        *Lines = Filled;
    return true;
}
