/*
 * A push button with an optional glyph that can also work as one of a group. Mouse, keyboard and
 * group handling only set state (FPressed, FKeyPressed, FGroup.Down) and ask for a repaint; the
 * two image methods read that state and share DrawGlyphAndCaption. Space and Enter end in Click,
 * which also switches a grouped button. The image list is not owned, so it is tied to the button
 * by a change link and a free notification.
 */
#include "skin/TspSkinButton.h"

#include "skin/SkinDraw.h"
#include "skin/TspDataSkinButtonControl.h"
#include "vcl/StdCtrlsDraw.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TChangeLink.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TFont.h"
#include "vcl/TWinControl.h"
#include "vcl/VclMessages.h"
#include "win/Input.h"

#include <algorithm>

TspSkinButton::TspSkinButton(TComponent* AOwner)
    : TspSkinCustomControl(AOwner), FImageChangeLink(std::make_unique<TChangeLink>())
{
    SetRepaintOnMouseOver(true);
    FSkinDataName = "button";
    FImageChangeLink->OnChange = Bind(this, &TspSkinButton::ImageListChange);
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

TspSkinButton::~TspSkinButton()
{
    // The list refers to the link, which is freed with this button, so the link has to be taken
    // out first. If the list went earlier, Notification has already set FImageList to null.
    if (FImageList)
        FImageList->UnRegisterChanges(FImageChangeLink.get());
}

bool TspSkinButton::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TspDataSkinButtonControl*>(Record) != nullptr;
}

void TspSkinButton::SetImageList(TCustomImageList* Value)
{
    if (Value == FImageList)
        return;
    // Both ties move together: the change link brings repaints when the pictures change, the free
    // notification lets Notification drop the pointer when the list is freed.
    if (FImageList)
    {
        FImageList->UnRegisterChanges(FImageChangeLink.get());
        FImageList->RemoveFreeNotification(this);
    }
    FImageList = Value;
    if (FImageList)
    {
        FImageList->RegisterChanges(FImageChangeLink.get());
        FImageList->FreeNotification(this);
    }
    Invalidate();
}

void TspSkinButton::ImageListChange(TObject*)
{
    Invalidate();
}

void TspSkinButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TspSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImageList)
    {
        // The list unregisters its links itself as it goes.
        FImageList = nullptr;
        // A button that is itself being destroyed needs no repaint.
        if (!ComponentState().Contains(csDestroying))
            Invalidate();
    }
}

void TspSkinButton::SetImageIndex(int Value)
{
    FImageIndex = Value;
    Invalidate();
}

void TspSkinButton::SetSpacing(int Value)
{
    FSpacing = Value;
    Invalidate();
}

void TspSkinButton::SetMargin(int Value)
{
    FMargin = Value;
    Invalidate();
}

void TspSkinButton::SetGroupIndex(int Value)
{
    FGroup.GroupIndex = Value;
    vcl::ReleaseGroupSiblings(this);
}

void TspSkinButton::SetDown(bool Value)
{
    vcl::SetGroupDown(this, Value);
}

void TspSkinButton::SetAllowAllUp(bool Value)
{
    vcl::SetGroupAllowAllUp(this, Value);
}

void TspSkinButton::Click()
{
    // The group state changes before the inherited Click, so a click handler already sees the new
    // Down. A button that is down goes up only with AllowAllUp; otherwise another click leaves it
    // down. With GroupIndex 0 nothing is switched.
    if (FGroup.GroupIndex > 0)
    {
        if (!FGroup.Down)
            SetDown(true);
        else if (FGroup.AllowAllUp)
            SetDown(false);
    }
    TspSkinCustomControl::Click();
}

void TspSkinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && Enabled())
    {
        // FPressed stays set when the mouse is dragged off; the drawing also asks for MouseIn(),
        // so the button looks raised until the mouse comes back.
        FPressed = true;
        Invalidate();
    }
}

void TspSkinButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The press ends before the inherited call, so a mouse-up handler finds the button released.
    if (Button == mbLeft && FPressed)
    {
        FPressed = false;
        Invalidate();
    }
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

void TspSkinButton::SetKeyPressed(bool Value)
{
    // A held Space repeats its key-down message; the unchanged value then costs no repaint.
    if (Value == FKeyPressed)
        return;
    FKeyPressed = Value;
    Invalidate();
}

void TspSkinButton::KeyDown(WORD& Key, TShiftState Shift)
{
    // The inherited call comes first because a key handler may set Key to 0, and then Space
    // presses nothing.
    TspSkinCustomControl::KeyDown(Key, Shift);
    if (Key == VK_SPACE && Enabled())
        SetKeyPressed(true);
}

void TspSkinButton::KeyUp(WORD& Key, TShiftState Shift)
{
    TspSkinCustomControl::KeyUp(Key, Shift);
    // Only a Space that came down here clicks: not one pressed elsewhere whose release arrives
    // after the focus moved here.
    if (Key == VK_SPACE && FKeyPressed)
    {
        // Released before Click, so the button is not left looking pressed while a click handler
        // runs, for example one that shows a dialog.
        SetKeyPressed(false);
        Click();
    }
}

void TspSkinButton::Dispatch(TMessage& Message)
{
    // Enter reaches the form's buttons as a dialog key; the focused button takes it.
    if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_RETURN && Focused() && Enabled() &&
        KeyboardStateToShiftState() * TShiftState{ssShift, ssCtrl, ssAlt} == TShiftState())
    {
        // The result of 1 reports the key as handled. Enter with Shift, Ctrl or Alt held is passed
        // on below instead.
        Click();
        Message.Result = 1;
        return;
    }
    TspSkinCustomControl::Dispatch(Message);
}

void TspSkinButton::WMKillFocus(TMessage& Message)
{
    // Losing the focus cancels a Space press without a click, since the key's release will go to
    // another control.
    SetKeyPressed(false);
    TspSkinCustomControl::WMKillFocus(Message);
}

void TspSkinButton::CMEnabledChanged(TMessage& Message)
{
    // Press and hover are forgotten, so the button does not look pressed when enabled again, and a
    // Space released later clicks nothing.
    if (!Enabled())
    {
        FPressed = false;
        FKeyPressed = false;
        ForgetMouseIn();
    }
    TspSkinCustomControl::CMEnabledChanged(Message);
}

void TspSkinButton::DrawGlyphAndCaption(TCanvas* Canvas, const TRect& R, bool Shifted)
{
    const String Text = Caption();
    // An index outside the list, such as -1, means no glyph; the caption is then placed as if
    // there were no list.
    const bool HasGlyph = FImageList && FImageIndex >= 0 && FImageIndex < FImageList->Count();
    const int GW = HasGlyph ? FImageList->Width() : 0;
    const int GH = HasGlyph ? FImageList->Height() : 0;
    const int TW = Text.empty() ? 0 : Canvas->TextWidth(Text);
    const int Gap = HasGlyph && !Text.empty() ? FSpacing : 0;
    const int Total = GW + Gap + TW;
    // A negative FMargin centres glyph and caption as one block. With R from 2 to 73, a 16-wide
    // glyph, a gap of 4 and a 40-wide caption, Total is 60, so the glyph starts at 2 + 11 / 2 = 7
    // and the caption at 27. A block wider than R starts left of it.
    int X = FMargin >= 0 ? R.left + FMargin : R.left + (R.Width() - Total) / 2;
    const int D = Shifted ? 1 : 0;
    if (HasGlyph)
    {
        FImageList->Draw(Canvas, X + D, R.top + (R.Height() - GH) / 2 + D, FImageIndex, Enabled());
        X += GW + Gap;
    }
    if (!Text.empty())
    {
        // A clear brush keeps the text from painting a box over the picture behind it.
        Canvas->Brush()->SetStyle(bsClear);
        TRect TextR(X + D, R.top + D, R.right + D, R.bottom + D);
        Canvas->TextRect(TextR, Text, TTextFormat{tfSingleLine, tfVerticalCenter, tfLeft, tfNoClip});
    }
}

void TspSkinButton::CreateControlDefaultImage(TBitmap* B)
{
    TCanvas* C = B->Canvas();
    const bool Sunken = (FPressed && MouseIn()) || FKeyPressed || FGroup.Down;
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(TRect(0, 0, B->Width(), B->Height()));
    // A raised (or, pressed, sunken) frame of the button colours.
    C->Pen()->SetColor(Sunken ? clBtnShadow : clBtnHighlight);
    // The pen position carries over the colour change: the first colour draws the left and top
    // edges, the second goes on from the top right corner down and back along the bottom.
    C->MoveTo(0, B->Height() - 1);
    C->LineTo(0, 0);
    C->LineTo(B->Width() - 1, 0);
    C->Pen()->SetColor(Sunken ? clBtnHighlight : cl3DDkShadow);
    C->LineTo(B->Width() - 1, B->Height() - 1);
    C->LineTo(0, B->Height() - 1);
    C->SetFont(DefaultFont());
    if (!Enabled())
        C->Font()->SetColor(clGrayText);
    DrawGlyphAndCaption(C, TRect(2, 2, B->Width() - 2, B->Height() - 2), Sunken);
}

void TspSkinButton::CreateControlSkinImage(TBitmap* B)
{
    const auto* Record = SkinRecordAs<TspDataSkinButtonControl>();
    FillBackground(B);
    // The state picture: disabled, pressed (held with the mouse on it or with Space, or down),
    // active, normal; a state without a picture of its own shows the normal one.
    RECT Rect = Record->SkinRect;
    // The normal picture and colour are the starting values. Each state replaces its font colour
    // even when it has no picture of its own.
    int FontColor = Record->FontColor;
    if (!Enabled())
    {
        if (!skin_draw::IsEmptyRect(Record->DisabledSkinRect))
            Rect = Record->DisabledSkinRect;
        FontColor = Record->DisabledFontColor;
    }
    else if ((FPressed && MouseIn()) || FKeyPressed || FGroup.Down)
    {
        if (!skin_draw::IsEmptyRect(Record->DownSkinRect))
            Rect = Record->DownSkinRect;
        FontColor = Record->DownFontColor;
    }
    else if (MouseIn())
    {
        if (!skin_draw::IsEmptyRect(Record->ActiveSkinRect))
            Rect = Record->ActiveSkinRect;
        FontColor = Record->ActiveFontColor;
    }
    DrawSkinRectImage(B, *Record, Rect, 0, 0, B->Width(), B->Height());
    TCanvas* C = B->Canvas();
    ApplyCaptionFont(C, Record->FontName, Record->FontHeight, Record->FontStyle, FontColor);
    // Without the skin's font, a disabled caption takes the system's grey in place of the record's
    // colour.
    if (!UseSkinFont() && !Enabled())
        C->Font()->SetColor(clGrayText);
    TRect R(0, 0, B->Width(), B->Height());
    if (!skin_draw::IsEmptyRect(Record->ClRect))
    {
        // The caption sits in the client part of the picture, grown with the button.
        const int W = skin_draw::RectWidth(Record->SkinRect), H = skin_draw::RectHeight(Record->SkinRect);
        // The margins around ClRect keep their size while the middle grows. With a 40 x 20
        // SkinRect, a ClRect of (4, 3, 36, 17) and a 100 x 30 button, R becomes (4, 3, 96, 27).
        // The normal picture's size is used in every state.
        R = TRect(Record->ClRect.left, Record->ClRect.top, B->Width() - (W - Record->ClRect.right),
                  B->Height() - (H - Record->ClRect.bottom));
    }
    // The caption is not shifted here, even when pressed; the state shows through the picture and
    // the font colour.
    DrawGlyphAndCaption(C, R, false);
}
