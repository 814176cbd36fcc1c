/*
 * Turns mouse input into a pressed state, a click into a group change, and both into a painted
 * face. MouseDown sets FPressed, MouseMove follows the pointer while the mouse is captured, and
 * MouseUp clears it. Click changes the group state only while FPressed is still set, so it has to
 * run before MouseUp clears the flag. Group rules are left to the shared group functions, and
 * Paint takes its positions from CalcLayout.
 */
#include "vcl/TSpeedButton.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TCustomAction.h"
#include "vcl/TWinControl.h"

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>())
{
    // SetGlyph has no Invalidate of its own; repainting after a glyph change relies on this
    // handler.
    FGlyph->OnChange = Bind(this, &TSpeedButton::GlyphChanged);
    SetBounds(0, 0, 23, 22);
    SetParentColor(false);
    SetColor(clBtnFace);
    SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks, csClickEvents, csOpaque});
}

// Defined here because the unique_ptr needs the complete TBitmap to delete it, and the header only
// declares that class.
TSpeedButton::~TSpeedButton() = default;

// The button keeps its own bitmap object throughout, so a pointer from Glyph() stays valid. Null
// shrinks that bitmap to 0 by 0 instead of removing it.
void TSpeedButton::SetGlyph(TBitmap* Value)
{
    if (Value)
        FGlyph->Assign(Value);
    else
        FGlyph->SetSize(0, 0);
}

void TSpeedButton::GlyphChanged(TObject*)
{
    Invalidate();
}

void TSpeedButton::SetFlat(bool Value)
{
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int Value)
{
    // The index is stored first because the call below receives only the button and must find it
    // in its new group.
    FGroup.GroupIndex = Value;
    vcl::ReleaseGroupSiblings(this);
}

void TSpeedButton::SetDown(bool Value)
{
    vcl::SetGroupDown(this, Value);
}

void TSpeedButton::SetAllowAllUp(bool Value)
{
    vcl::SetGroupAllowAllUp(this, Value);
}

void TSpeedButton::SetSpacing(int Value)
{
    FSpacing = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(int Value)
{
    FMargin = Value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value)
{
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TGraphicControl::ActionChange(Sender, CheckDefaults);
    // Only a grouped button follows the action's Checked; a plain push button has no lasting down
    // state to set.
    if (auto* Action = dynamic_cast<TCustomAction*>(Sender); Action && FGroup.GroupIndex > 0)
        SetDown(Action->Checked());
}

void TSpeedButton::Click()
{
    // A mouse click (the button is still pressed) moves a group button down, or up with
    // AllowAllUp, before OnClick sees it.
    if (FPressed && FGroup.GroupIndex > 0)
    {
        // A button that is already down without AllowAllUp matches neither case and stays down,
        // but the click still goes on to the base class.
        if (!FGroup.Down)
            SetDown(true);
        else if (FGroup.AllowAllUp)
            SetDown(false);
    }
    TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && Enabled())
    {
        FPressed = true;
        Invalidate();
    }
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    // Dragging off the button releases it visually and dragging back presses it again. Comparing
    // with FPressed repaints only when the edge is crossed.
    if (MouseCapture())
    {
        const bool Inside = ClientRect().Contains(TPoint(X, Y));
        if (Inside != FPressed)
        {
            FPressed = Inside;
            Invalidate();
        }
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && FPressed)
    {
        FPressed = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::CMMouseEnter(TMessage& Message)
{
    TGraphicControl::CMMouseEnter(Message);
    FMouseInControl = true;
    // The hover flag is kept for every button, but only the flat look depends on it.
    if (FFlat)
        Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& Message)
{
    TGraphicControl::CMMouseLeave(Message);
    FMouseInControl = false;
    if (FFlat)
        Invalidate();
}

// Works along one axis, the width for left and right layouts and the height for top and bottom,
// then centres both parts on the other axis.
void TSpeedButton::CalcLayout(TRect& GlyphRect, TRect& TextRect)
{
    const TRect Client = ClientRect();
    const String Text = Caption();
    const TSize TextSize = Text.empty() ? TSize(0, 0)
                                        : vcl_stdctrls::MeasureText(Font(), Text, TTextFormat{tfSingleLine});
    const TSize GlyphSize = FGlyph->Empty() ? TSize(0, 0) : TSize(FGlyph->Width(), FGlyph->Height());
    const bool Horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
    const int Extent = Horizontal ? Client.Width() : Client.Height();
    const int GlyphLen = Horizontal ? GlyphSize.cx : GlyphSize.cy;
    const int TextLen = Horizontal ? TextSize.cx : TextSize.cy;
    // With only one part present there is no gap, so a Spacing of -1 is not resolved below.
    int Spacing = (GlyphLen == 0 || TextLen == 0) ? 0 : FSpacing;
    int Margin = FMargin;
    // For an extent of 100, a glyph of 16 and a text of 40, Margin -1 with Spacing 4 gives a
    // margin of (100 - 16 - 40 - 4) / 2 = 20. With both at -1 the free 44 is split in three, 14
    // each. Margin 10 with Spacing -1 gives a gap of (100 - 10 - 16 - 40) / 2 = 17.
    if (Margin == -1)
    {
        if (Spacing == -1)
        {
            const int Free = Extent - GlyphLen - TextLen;
            Margin = Free / 3;
            Spacing = Margin;
        }
        else
            Margin = (Extent - GlyphLen - TextLen - Spacing) / 2;
    }
    else if (Spacing == -1)
        Spacing = (Extent - Margin - GlyphLen - TextLen) / 2;
    // Without a glyph the margin applies to the caption: -1 centres it, any other value is its
    // distance from the edge.
    if (GlyphLen == 0)
        Margin = FMargin == -1 ? (Extent - TextLen) / 2 : Margin;
    int GlyphPos = 0, TextPos = 0;
    // The other layouts measure from the far edge. With extent 100, margin 20, glyph 16, spacing 4
    // and text 40, the glyph starts at 64 and the text at 20.
    if (FLayout == blGlyphLeft || FLayout == blGlyphTop)
    {
        GlyphPos = Margin;
        TextPos = Margin + GlyphLen + Spacing;
    }
    else
    {
        GlyphPos = Extent - Margin - GlyphLen;
        TextPos = GlyphPos - Spacing - TextLen;
    }
    if (Horizontal)
    {
        const int GY = (Client.Height() - GlyphSize.cy) / 2;
        const int TY = (Client.Height() - TextSize.cy) / 2;
        GlyphRect = Bounds(GlyphPos, GY, GlyphSize.cx, GlyphSize.cy);
        TextRect = Bounds(TextPos, TY, TextSize.cx, TextSize.cy);
    }
    else
    {
        const int GX = (Client.Width() - GlyphSize.cx) / 2;
        const int TX = (Client.Width() - TextSize.cx) / 2;
        GlyphRect = Bounds(GX, GlyphPos, GlyphSize.cx, GlyphSize.cy);
        TextRect = Bounds(TX, TextPos, TextSize.cx, TextSize.cy);
    }
}

void TSpeedButton::Paint()
{
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    const bool Sunk = FPressed || FGroup.Down;
    // A flat button at rest is plain background and gains a raised edge under the mouse; all other
    // states draw a full button face.
    if (FFlat && !Sunk && !FMouseInControl)
    {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Color());
        C->FillRect(R);
    }
    else if (FFlat && !Sunk)
    {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Color());
        C->FillRect(R);
        Frame3D(C, R, clBtnHighlight, clBtnShadow, 1);
    }
    else
        vcl_stdctrls::DrawButtonFace(C, R, FGroup.Down && !FPressed ? cl3DLight : Color(), Sunk, FFlat);
    TRect GlyphR, TextR;
    CalcLayout(GlyphR, TextR);
    // A sunk button moves its contents one pixel right and down. CalcLayout does not include this
    // shift.
    const int Shift = Sunk ? 1 : 0;
    if (!FGlyph->Empty())
        C->Draw(GlyphR.left + Shift, GlyphR.top + Shift, FGlyph.get());
    if (!Caption().empty())
    {
        // The colour must be set after Assign, which would overwrite it. The clear brush keeps the
        // text from painting a box over the face.
        C->Font()->Assign(Font());
        C->Font()->SetColor(vcl_stdctrls::TextColor(this));
        C->Brush()->SetStyle(bsClear);
        TRect T(TextR.left + Shift, TextR.top + Shift, TextR.right + Shift, TextR.bottom + Shift);
        C->TextRect(T, Caption(), TTextFormat{tfSingleLine, tfLeft, tfNoPrefix, tfNoClip});
    }
}
