/*
 * Draws a fixed grid of colours and lets the user pick one with the mouse. CellRect lays the cells
 * out row by row and serves both painting and hit testing, so the two agree. A left click selects
 * the colour and then raises OnChange, whereas SetSelected alone only repaints, which lets an
 * OnChange handler call it without a loop.
 */
#include "vcl/TColorDialogPalette.h"

#include "vcl/TCanvas.h"

namespace
{
// The basic colours as 0xRRGGBB, row by row.
constexpr unsigned Palette[TColorDialogPalette::Columns * TColorDialogPalette::Rows] = {
    0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF, 0xFF0000, 0xFFFF00,
    0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF, 0x804040, 0xFF8040, 0x00FF00, 0x008080,
    0x004080, 0x8080FF, 0x800040, 0xFF0080, 0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0,
    0x800080, 0x8000FF, 0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,
    0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x202020, 0xFFFFFF,
};
} // namespace

TColorDialogPalette::TColorDialogPalette(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(clBtnFace);
    SetBounds(0, 0, Columns * CellWidth, Rows * CellHeight);
}

TColor TColorDialogPalette::CellColor(int Index)
{
    const unsigned Rgb = Palette[Index];
    // The table has red in the high byte and TColor has it in the low one, so the outer bytes
    // swap: 0xFF8040 becomes 0x4080FF.
    return static_cast<TColor>(((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF));
}

TRect TColorDialogPalette::CellRect(int Index)
{
    // Index 10 is column 2 of row 1, so its cell starts at X 48, Y 20.
    const int X = (Index % Columns) * CellWidth;
    const int Y = (Index / Columns) * CellHeight;
    return TRect(X, Y, X + CellWidth, Y + CellHeight);
}

void TColorDialogPalette::SetSelected(TColor Value)
{
    FSelected = Value;
    Invalidate();
}

void TColorDialogPalette::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    for (int I = 0; I < Columns * Rows; ++I)
        if (CellRect(I).Contains(TPoint(X, Y)))
        {
            SetSelected(CellColor(I));
            if (OnChange)
                OnChange(this);
        }
}

void TColorDialogPalette::Paint()
{
    TCanvas* C = Canvas();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->FillRect(ClientRect());
    for (int I = 0; I < Columns * Rows; ++I)
    {
        const TRect Cell = CellRect(I);
        const TRect R(Cell.left + 3, Cell.top + 3, Cell.right - 3, Cell.bottom - 3);
        // The selection is matched by colour, not by index, so a colour outside the table
        // highlights no cell.
        C->Brush()->SetColor(CellColor(I) == FSelected ? clHighlight : clBtnShadow);
        // Filled one pixel larger than the colour drawn next, which leaves a one-pixel frame.
        C->FillRect(TRect(R.left - 1, R.top - 1, R.right + 1, R.bottom + 1));
        C->Brush()->SetColor(CellColor(I));
        C->FillRect(R);
    }
}
