/*
 * Shows rows of text in a strip that slides into its parent, may stay for a while and slides out
 * again. Rows are filled first; ShowPanel then places the strip, lays out the rows and turns each
 * visible text into an item of the graphic panel that covers it. One timer drives the movement,
 * its Tag holding the current phase. Rows are laid out in the unscaled size FPanelWidth by
 * FPanelHeight, while the strip's own bounds follow the parent's growth since construction.
 */
#include "windows/TInfoPanel.h"

#include "controls/TQELGraphicPanel.h"
#include "vcl/TFont.h"
#include "vcl/TTimer.h"
#include "vcl/TWinControl.h"
#include "win/WindowMessages.h"

#include <cmath>

namespace
{
Gdiplus::StringAlignment InfoTextAlignment(std::uint8_t Value)
{
    switch (Value)
    {
    case 1:
        return Gdiplus::StringAlignmentFar;
    case 2:
        return Gdiplus::StringAlignmentCenter;
    default:
        return Gdiplus::StringAlignmentNear;
    }
}

// Rounds toward zero, so negative values move up.
int Truncated(double Value)
{
    return static_cast<int>(std::trunc(Value));
}
} // namespace

TInfoPanel::TInfoPanel(TWinControl* AOwner) : TCustomControl(AOwner)
{
    SetParent(AOwner);
    FGraphicPanel = new TQELGraphicPanel(AOwner);
    FGraphicPanel->SetParent(this);
    FGraphicPanel->SetVisible(true);
    FGraphicPanel->SetAlign(alClient);
    FGraphicPanel->SetColor(clBlack);
    FGraphicPanel->SetShowStyle(ssProportional);
    // The parent's size at construction is the reference for all later scaling; the text rectangle
    // and the margins are measured in it.
    FParentRect = AOwner->ClientRect();
    SetTextRect(TRect(20, 20, AOwner->ClientWidth() - 20, AOwner->ClientHeight() - 20));
    SetPanelHeight(60);
    FSlideTimer = new TTimer(this);
    FSlideTimer->SetEnabled(false);
    FSlideTimer->SetInterval(20);
    FSlideTimer->SetOnTimer(TNotifyEvent(this, &TInfoPanel::SlideTimerTick));
    SetVisible(false);
}

TInfoPanel::~TInfoPanel()
{
    FRows.clear();
    FSlideTimer->SetEnabled(false);
    FSlideTimer->SetOnTimer(TNotifyEvent());
}

void TInfoPanel::Dispatch(TMessage& Message)
{
    // The graphic panel covers the strip: nothing to erase.
    if (Message.Msg == WM_ERASEBKGND)
    {
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(Message);
}

// The panel owns the row. The pointer stays valid as more rows are added, because the vector holds
// pointers and not the rows themselves. A new row appears after the next ShowPanel with Relayout.
TInfoRow* TInfoPanel::AddRow()
{
    FRows.push_back(std::make_unique<TInfoRow>());
    return FRows.back().get();
}

TInfoRow* TInfoPanel::GetRow(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(FRows.size()))
        return nullptr;
    return FRows[static_cast<size_t>(Index)].get();
}

void TInfoPanel::SetTextRect(const TRect& Rect)
{
    FRefRect = Rect;
    FPanelWidth = Rect.Width();
    FGraphicPanel->SetStartWidth(FPanelWidth);
}

void TInfoPanel::SetPanelHeight(int Value)
{
    FPanelHeight = Value;
    FGraphicPanel->SetStartHeight(Value);
}

void TInfoPanel::PlaceInParent()
{
    TWinControl* Owner = Parent();
    // A reference size of zero would divide by zero below, so the bounds are left as they are.
    if (!Owner || FParentRect.Width() <= 0 || FParentRect.Height() <= 0)
        return;
    const int W = Owner->ClientWidth();
    const int H = Owner->ClientHeight();
    const double X = static_cast<double>(W) / FParentRect.Width();
    const double Y = static_cast<double>(H) / FParentRect.Height();
    const int Left = Truncated(FRefRect.left * X);
    // The right margin is scaled, not the right edge. Built at 640 x 480 with the default
    // rectangle and height and now at 1280 x 960, both factors are 2: Left is 40, Right 1280 - 20
    // * 2 = 1240, and docked at the top the strip runs from 40 to 160.
    const int Right = Truncated(W - (FParentRect.Width() - FRefRect.right) * X);
    int Top = 0;
    int Bottom = 0;
    if (Dock == 2)
    {
        Bottom = Truncated(H - MarginY * Y);
        Top = Truncated(Bottom - FPanelHeight * Y);
        SetAnchors(TAnchors{akLeft, akRight, akBottom});
    }
    else
    {
        Top = Truncated(FRefRect.top * Y);
        Bottom = Truncated(Top + FPanelHeight * Y);
        SetAnchors(TAnchors{akLeft, akTop, akRight});
    }
    SetBounds(Left, Top, Right - Left, Bottom - Top);
    FGraphicPanel->SetAlign(alClient);
}

void TInfoPanel::LayoutRows()
{
    int Shown = 0;
    for (const auto& Row : FRows)
        if (Row->HasVisibleTexts())
            ++Shown;
    if (Shown == 0)
        return;
    // Only rows with visible texts share the height. Two of them in 60 give 30.5 each, which
    // truncates to 0..30 and 30..60.
    const double RowH = static_cast<double>(FPanelHeight) / Shown + 0.5;
    int K = 0;
    for (const auto& Row : FRows)
    {
        if (!Row->HasVisibleTexts())
            continue;
        const int Top = Truncated(K * RowH);
        Row->LayoutTexts(TRect(0, Top, FPanelWidth, Truncated(Top + RowH)));
        ++K;
    }
}

// Needs the rectangles set by LayoutRows. The items are added in row and text order with hidden
// texts skipped, and UpdateCaptions relies on that order.
void TInfoPanel::BuildItems()
{
    TQELGraphicControls* Items = FGraphicPanel->GraphicControls();
    Items->Clear();
    FGraphicPanel->BeginUpdate();
    FGraphicPanel->SetColor(static_cast<TColor>(0xFFFFFF));
    for (const auto& Row : FRows)
    {
        if (!Row->HasVisibleTexts())
            continue;
        for (const auto& Text : Row->Texts)
        {
            if (!Text->Visible)
                continue;
            TQELGraphicControl* Item = Items->Add();
            Item->StartRect()->SetBounds(Text->Rect);
            Item->TextStartRect()->SetBounds(10, 0, Text->Rect.Width() - 20, Text->Rect.Height());
            Item->SetCaption(Text->Text);
            Item->SetFont(Text->Font.get());
            Item->SetAlign(0, InfoTextAlignment(Text->HAlign));
            // VAlign is coded differently from HAlign: 1 means centre and other nonzero values the
            // far edge, so 1 and 2 are swapped before the shared mapping.
            Item->SetAlign(1, InfoTextAlignment(Text->VAlign == 0 ? 0 : Text->VAlign == 1 ? 2 : 1));
        }
    }
    FGraphicPanel->EndUpdate();
    FGraphicPanel->Invalidate();
}

// Changes captions without a new layout by walking the texts just as BuildItems did. If a text's
// visibility has changed since, the indexes no longer match, and ShowPanel with Relayout is needed
// instead.
void TInfoPanel::UpdateCaptions()
{
    TQELGraphicControls* Items = FGraphicPanel->GraphicControls();
    int Index = 0;
    for (const auto& Row : FRows)
    {
        if (!Row->HasVisibleTexts())
            continue;
        for (const auto& Text : Row->Texts)
        {
            if (!Text->Visible)
                continue;
            if (Index >= Items->Count())
                return;
            Items->GetGraphicControl(Index++)->SetCaption(Text->Text);
        }
    }
}

// Detaches the graphic panel at its present size, so that the changing height of the strip
// uncovers or hides it instead of resizing it. Its height then also serves as the target of the
// slide.
void TInfoPanel::FreezeGraphicPanel()
{
    FGraphicPanel->BeginUpdate();
    const TRect Bounds = FGraphicPanel->BoundsRect();
    FGraphicPanel->SetAlign(alNone);
    FGraphicPanel->SetBoundsRect(Bounds);
    FGraphicPanel->EndUpdate();
}

void TInfoPanel::ReleaseGraphicPanel()
{
    FGraphicPanel->SetAlign(alClient);
}

void TInfoPanel::ShowPanel(bool Relayout)
{
    HidePanel();
    if (Relayout)
    {
        PlaceInParent();
        LayoutRows();
        BuildItems();
    }
    // Has to come after the placing and before the height is set to 0, or the full height would be
    // lost.
    FreezeGraphicPanel();
    if (Dock == 2)
        SetTop(Top() + Height());
    SetHeight(0);
    SetVisible(true);
    // A quarter of the height per tick: 120 gives 30 and four ticks. Below 4 pixels the step is 0
    // and could not advance, so the timer is not started.
    FSlideStep = Truncated(FGraphicPanel->Height() * 0.25);
    if (FSlideStep == 0)
        return;
    FSlideTimer->SetInterval(20);
    FSlideTimer->Tag = spSlideIn;
    FSlideTimer->SetEnabled(true);
}

// Hides at once, without sliding, and cancels whatever phase was running.
void TInfoPanel::HidePanel()
{
    FSlideTimer->Tag = spIdle;
    FSlideTimer->SetEnabled(false);
    SetVisible(false);
    FFullyShown = false;
}

bool TInfoPanel::IsFullyShown() const
{
    // The slide-out does not clear the flag, so the visibility test is what ends this state there.
    return FFullyShown && Visible();
}

void TInfoPanel::SlideTimerTick(TObject*)
{
    // Stopped during the work and started again at the end, so each wait begins after the step is
    // done. The early returns leave it stopped.
    FSlideTimer->SetEnabled(false);
    const int Full = FGraphicPanel->Height();
    switch (FSlideTimer->Tag)
    {
    case spSlideIn:
        if (Height() < Full)
        {
            if (Height() + FSlideStep < Full)
            {
                if (Dock == 2)
                    SetBounds(Left(), Top() - FSlideStep, Width(), Height() + FSlideStep);
                else
                    SetHeight(Height() + FSlideStep);
            }
            else
            {
                if (Dock == 2)
                    SetBounds(Left(), Top() - (Full - Height()), Width(), Full);
                else
                    SetHeight(Full);
                FSlideTimer->Tag = spIdle;
                ReleaseGraphicPanel();
                FFullyShown = true;
                // Without AutoHide the strip stays until HidePanel is called.
                if (!AutoHide)
                    return;
                FSlideTimer->Tag = spHold;
                FSlideTimer->SetInterval(HideDelay);
            }
        }
        break;
    case spHold:
        // This tick comes after HideDelay; it only restores the short interval, and the next tick
        // takes the first step out.
        FSlideTimer->Tag = spSlideOut;
        FSlideTimer->SetInterval(20);
        break;
    case spSlideOut:
        if (Height() > 0)
        {
            // The panel was aligned again after the slide-in, so it has to be fixed at full size
            // before the strip shrinks.
            FreezeGraphicPanel();
            if (Height() - FSlideStep > 0)
            {
                if (Dock == 2)
                    SetBounds(Left(), Top() + FSlideStep, Width(), Height() - FSlideStep);
                else
                    SetHeight(Height() - FSlideStep);
            }
            else
            {
                SetHeight(0);
                ReleaseGraphicPanel();
                SetVisible(false);
                FSlideTimer->Tag = spIdle;
                return;
            }
        }
        break;
    default:
        break;
    }
    FSlideTimer->SetEnabled(true);
}
