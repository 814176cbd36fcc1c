#include "utils/CListViewTextPanel.h"

#include "utils/QELUTILSGraphics.h"
#include "utils/TextPlacement.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TControl.h"
#include "vcl/TFont.h"
#include "vcl/TStringList.h"

#include <algorithm>
#include <memory>

namespace
{
const TTextFormat PanelTextFormat{tfCenter, tfEndEllipsis, tfNoPrefix};

// The text with every line that is wider than Width on the canvas broken at its last blank that
// fits (a word wider than Width is cut), and without blanks at line ends; lines end with line
// feeds.
String FitLines(TCanvas* Canvas, const String& Text, int Width)
{
    TStringList Lines;
    std::size_t Start = 0;
    while (Start <= Text.size())
    {
        const std::size_t End = Text.find_first_of("\r\n", Start);
        String Line = Text.substr(Start, End == String::npos ? String::npos : End - Start);
        Line.erase(Line.find_last_not_of(' ') + 1); // a blank at the end shows nothing
        if (Line.empty() || Canvas->TextWidth(Line) <= Width)
            Lines.Add(Line);
        else
            QELUTILS::ClipString(&Lines, Line, Canvas, Width, 0);
        if (End == String::npos)
            break;
        Start = End + (Text.compare(End, 2, "\r\n") == 0 ? 2 : 1);
    }
    String Result;
    for (int I = 0; I < Lines.Count(); ++I)
        Result += (I ? "\n" : "") + Lines.Strings(I);
    return Result;
}
} // namespace

CListViewExtension::TTextPanel::TTextPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    if (auto* Owner = dynamic_cast<TControl*>(AOwner))
    {
        FArea = Owner->BoundsRect();
        // Drawn over the empty list: its background is the list's own.
        SetColor(Owner->Color());
    }
    SetParentFont(false);
    Font()->SetSize(Font()->Size() + 2);
}

void CListViewExtension::TTextPanel::SetPanelText(const String& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    Font()->SetColor(TextColor);
    LayOut();
}

void CListViewExtension::TTextPanel::SetArea(const TRect& Value)
{
    if (Value == FArea)
        return;
    FArea = Value;
    LayOut();
}

void CListViewExtension::TTextPanel::LayOut()
{
    // Every line is broken and measured in the style it is drawn in: the title bold, the rest not.
    TBitmap NormalScratch, BoldScratch;
    TCanvas* Normal = NormalScratch.Canvas();
    TCanvas* Bold = BoldScratch.Canvas();
    Normal->Font()->Assign(Font());
    Bold->Font()->Assign(Font());
    Bold->Font()->SetStyle(Font()->Style() + TFontStyles{fsBold});
    const int Width = std::max(1, FArea.Width() - 2 * Margin);
    int TextWidth = 0;
    if (FTitled)
    {
        // The title ends at the first line break, whichever of line feed and carriage return
        // comes first; the body keeps a break for every line of the title, so that it is drawn
        // below it.
        const std::size_t Break = FText.find_first_of("\r\n");
        FTitle = FitLines(Bold, FText.substr(0, Break), Width);
        FBody.clear();
        FLines = FTitle;
        TextWidth = GetMultiLineTextSize(Bold, FTitle).cx;
        if (Break != String::npos)
        {
            const std::size_t Rest = Break + (FText.compare(Break, 2, "\r\n") == 0 ? 2 : 1);
            const String Body = FitLines(Normal, FText.substr(Rest), Width);
            const auto TitleLines = static_cast<std::size_t>(std::count(FTitle.begin(), FTitle.end(), '\n') + 1);
            FBody = String(TitleLines, '\n') + Body;
            FLines += "\n" + Body;
            TextWidth = std::max<int>(TextWidth, GetMultiLineTextSize(Normal, Body).cx);
        }
    }
    else
    {
        FTitle.clear();
        FBody.clear();
        FLines = FitLines(Normal, FText, Width);
        TextWidth = GetMultiLineTextSize(Normal, FLines).cx;
    }
    const TSize Size = GetMultiLineTextSize(Bold, FLines);
    SetBoundsRect(CenterRect(FArea, TRect(0, 0, std::min(TextWidth, Width), Size.cy)));
    Invalidate();
}

void CListViewExtension::TTextPanel::Paint()
{
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    C->Brush()->SetStyle(bsClear);
    C->Font()->Assign(Font());
    if (!FTitled)
    {
        C->TextRect(R, FLines, PanelTextFormat);
        return;
    }
    C->Font()->SetStyle(Font()->Style() + TFontStyles{fsBold});
    C->TextRect(R, FTitle, PanelTextFormat);
    R = ClientRect();
    C->Font()->SetStyle(Font()->Style() - TFontStyles{fsBold});
    C->TextRect(R, FBody, PanelTextFormat);
}
