/*
 * Draws the message box pictures with canvas calls instead of loading images. The switch picks the
 * colours and the mark, and the steps after it are shared: background, outlined shape, then the
 * mark on top. Type 0 alone has a triangle, so it also has its own mark size and position.
 */
#include "core/MessageDlgIcons.h"

#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

namespace MessageDlgIcons
{
void Paint(TBitmap* Bitmap, int MessageType, TColor Background)
{
    Bitmap->SetSize(IconSize, IconSize);
    TCanvas* C = Bitmap->Canvas();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Background);
    C->FillRect(TRect(0, 0, IconSize, IconSize));
    const char* Mark = "!";
    TColor Face = clBlack, Edge = clBlack, MarkColor = clWhite;
    switch (MessageType)
    {
    // TColor holds its bytes as blue, green, red from high to low, so 0x0030C8F8 is red F8, green
    // C8, blue 30.
    case 0: // warning: a yellow triangle
        Face = static_cast<TColor>(0x0030C8F8);
        Edge = static_cast<TColor>(0x00008CB0);
        MarkColor = clBlack;
        break;
    case 1: // error: a red disc with a cross
        Face = static_cast<TColor>(0x003030D8);
        Edge = static_cast<TColor>(0x00101090);
        Mark = "X";
        break;
    case 2: // information: a blue disc with an i
        Face = static_cast<TColor>(0x00D07830);
        Edge = static_cast<TColor>(0x00904810);
        Mark = "i";
        break;
    default: // confirmation: a blue disc with a question mark
        Face = static_cast<TColor>(0x00D07830);
        Edge = static_cast<TColor>(0x00904810);
        Mark = "?";
        break;
    }
    C->Pen()->SetColor(Edge);
    C->Pen()->SetWidth(2);
    C->Brush()->SetColor(Face);
    if (MessageType == 0)
        C->Polygon({TPoint(24, 3), TPoint(45, 43), TPoint(3, 43)});
    else
        C->Ellipse(3, 3, 45, 45);
    // With a clear brush the letter is drawn without a filled box behind it.
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetName("DejaVu Sans");
    C->Font()->SetHeight(MessageType == 0 ? -24 : -28);
    C->Font()->SetStyle(TFontStyles{fsBold});
    C->Font()->SetColor(MarkColor);
    const TSize Extent = C->TextExtent(Mark);
    // A triangle is widest at its base, so the mark ends at y = 40, three pixels above the base
    // line, instead of being centred.
    const int Top = MessageType == 0 ? 40 - Extent.cy : (IconSize - Extent.cy) / 2;
    C->TextOut((IconSize - Extent.cx) / 2, Top, Mark);
}
} // namespace MessageDlgIcons
