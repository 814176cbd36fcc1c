#include "utils/CListViewTextPanel.h"

#include "utils/TextPlacement.h"
#include "vcl/TCanvas.h"
#include "vcl/TControl.h"
#include "vcl/TFont.h"

#include <algorithm>
#include <memory>

namespace
{
const TTextFormat PanelTextFormat{tfCenter, tfEndEllipsis, tfNoPrefix};
}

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
    TFont Bold;
    Bold.Assign(Font());
    Bold.SetStyle(Bold.Style() + TFontStyles{fsBold});
    const TSize Size = GetMultiLineTextSize(&Bold, FText);
    if (FTitled)
    {
        // The title ends at the first line break, whichever of line feed and carriage return
        // comes first; the body keeps the break, so that it is drawn on the line below.
        const std::size_t Break = FText.find_first_of("\r\n");
        FTitle = FText.substr(0, Break);
        FBody = Break == String::npos ? String() : FText.substr(Break);
    }
    else
    {
        FTitle.clear();
        FBody.clear();
    }
    SetBoundsRect(CenterRect(FArea, TRect(0, 0, Size.cx, Size.cy)));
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
        C->TextRect(R, FText, PanelTextFormat);
        return;
    }
    C->Font()->SetStyle(Font()->Style() + TFontStyles{fsBold});
    C->TextRect(R, FTitle, PanelTextFormat);
    R = ClientRect();
    C->Font()->SetStyle(Font()->Style() - TFontStyles{fsBold});
    C->TextRect(R, FBody, PanelTextFormat);
}
