/*
 * Runs a vertical column of picture buttons fed by three image lists. The lists set the number of
 * buttons, and UpdateButtons derives each button's place from its state, fade level and picture
 * sizes. A mouse move marks the hot button and starts a timer whose ticks call UpdateButtons again
 * until no fade is left. Buttons report flag changes to ButtonChanged, which keeps FHotIndex and
 * FSelectedIndex in line with the flags; -1 in either means no button.
 */
#include "controls-extra/TKVDAnimateButtons.h"

#include "gdi/GdiPlus.h"
#include "skin/TspPNGImageList.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TChangeLink.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TMemoryStream.h"
#include "vcl/TTimer.h"
#include "win/Input.h"

#include <algorithm>
#include <cmath>

TKVDAnimateButtons::TKVDAnimateButtons(TComponent* AOwner)
    : TspSkinCustomControl(AOwner), FSmallLink(std::make_unique<TChangeLink>()),
      FDownLink(std::make_unique<TChangeLink>()), FSelectLink(std::make_unique<TChangeLink>())
{
    Gdiplus::GdiplusStartupInput Input;
    // GDI+ has to run before any PNG picture is decoded; the token is kept for the shutdown in the
    // destructor.
    Gdiplus::GdiplusStartup(&FGdiplusToken, &Input, nullptr);
    SetParentFont(true);
    for (TChangeLink* Link : {FSmallLink.get(), FDownLink.get(), FSelectLink.get()})
        Link->OnChange = [this](TObject* Sender) { ImageListChanged(Sender); };
    // Remembers the control's own hint, since Hint is overwritten with a button's text while that
    // button is hot.
    FSavedHint = Hint();
    FHintTimer = std::make_unique<TTimer>(nullptr);
    FHintTimer->SetEnabled(false);
    FHintTimer->SetInterval(1000);
    FHintTimer->SetOnTimer([this](TObject* Sender) { ShowButtonHint(Sender); });
}

TKVDAnimateButtons::~TKVDAnimateButtons()
{
    // The links leave their lists as they go.
    FSmallLink.reset();
    FDownLink.reset();
    FSelectLink.reset();
    // The buttons own GDI+ bitmaps, which must be gone before GdiplusShutdown below.
    FButtons.clear();
    FAnimationTimer.reset();
    FHintTimer.reset();
    Gdiplus::GdiplusShutdown(FGdiplusToken);
}

// Field refers to the member itself, so one body serves all three lists. The old list is let go
// before the pointer is overwritten, as it could not be reached afterwards.
void TKVDAnimateButtons::SetImageList(TCustomImageList*& Field, TChangeLink* Link, TCustomImageList* Value)
{
    if (Value == Field)
        return;
    if (Field)
    {
        Field->UnRegisterChanges(Link);
        Field->RemoveFreeNotification(this);
    }
    Field = Value;
    if (Value)
    {
        Value->RegisterChanges(Link);
        Value->FreeNotification(this);
    }
    // A dynamic_cast of null gives null, so a removed list also clears its flag.
    FSmallIsPng = dynamic_cast<TspPNGImageList*>(FSmallImage) != nullptr;
    FSelectIsPng = dynamic_cast<TspPNGImageList*>(FSelectImage) != nullptr;
    UpdateButtonCount();
}

void TKVDAnimateButtons::SetSmallImage(TCustomImageList* Value)
{
    SetImageList(FSmallImage, FSmallLink.get(), Value);
}

void TKVDAnimateButtons::SetDownImage(TCustomImageList* Value)
{
    SetImageList(FDownImage, FDownLink.get(), Value);
}

void TKVDAnimateButtons::SetSelectImage(TCustomImageList* Value)
{
    SetImageList(FSelectImage, FSelectLink.get(), Value);
}

void TKVDAnimateButtons::Notification(TComponent* AComponent, TOperation Operation)
{
    TspSkinCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent)
        return;
    // A list being freed is forgotten without touching it (it has already let its links go), and
    // the buttons are rebuilt without it.
    bool Forgot = false;
    // The loop does not stop at the first match, because the same list may be set in more than one
    // place.
    for (TCustomImageList** Field : {&FSmallImage, &FDownImage, &FSelectImage})
        if (*Field && static_cast<TComponent*>(*Field) == AComponent)
        {
            *Field = nullptr;
            Forgot = true;
        }
    if (!Forgot)
        return;
    if (!FSmallImage)
        FSmallIsPng = false;
    if (!FSelectImage)
        FSelectIsPng = false;
    // While the control itself is being destroyed there is no point in rebuilding buttons and
    // asking for a repaint.
    if (!ComponentState().Contains(csDestroying))
        UpdateButtonCount();
}

void TKVDAnimateButtons::SetAnimationType(TKVDTypeAnimation Value)
{
    if (Value == FAnimationType)
        return;
    FAnimationType = Value;
    UpdateButtons();
}

void TKVDAnimateButtons::SetAnimationStep(int Value)
{
    // A fade needs at least one step.
    FAnimationStep = std::max(Value, 1);
    // Twenty steps make each one 0.05 of the fade.
    FFadeStep = 1.0 / FAnimationStep;
    // The timer exists only after the first mouse move onto or off a button, which computes the
    // interval in the same way.
    if (FAnimationTimer)
        FAnimationTimer->SetInterval(static_cast<unsigned>(std::max(FAnimationTime / FAnimationStep, 0)));
}

void TKVDAnimateButtons::SetBtnInterval(int Value)
{
    if (Value == FBtnInterval)
        return;
    FBtnInterval = Value;
    UpdateButtons();
}

void TKVDAnimateButtons::SetTextOffset(int Value)
{
    // The offset moves no button, just the caption band that ButtonAt tests, so a repaint is
    // enough.
    FTextOffset = Value;
    Invalidate();
}

TKVDAnimateButton* TKVDAnimateButtons::GetButton(int Index) const
{
    // Callers rely on this check to pass -1 for "no button" and get null back.
    if (Index < 0 || Index >= static_cast<int>(FButtons.size()))
        return nullptr;
    return FButtons[static_cast<size_t>(Index)].get();
}

int TKVDAnimateButtons::IndexOfButton(const TKVDAnimateButton* Button) const
{
    for (size_t I = 0; I < FButtons.size(); ++I)
        if (FButtons[I].get() == Button)
            return static_cast<int>(I);
    return -1;
}

// Keeps at most one button hot and one selected. Clearing the other button's flag calls this
// method again for that button, but there Current already equals its index, so the nesting ends
// after one level.
void TKVDAnimateButtons::ButtonChanged(TKVDAnimateButton* Button, int Kind)
{
    const int Index = IndexOfButton(Button);
    int& Current = Kind == 0 ? FHotIndex : FSelectedIndex;
    if (Current != Index)
        if (TKVDAnimateButton* Other = GetButton(Current))
        {
            if (Kind == 0)
                Other->SetHot(false);
            else
                Other->SetSelected(false);
        }
    // Assigned after the other button is cleared, because the nested call writes that button's
    // index into the same field.
    Current = Index;
    UpdateButtons();
}

void TKVDAnimateButtons::UpdateButtonCount()
{
    int Count = 0;
    // The smallest count wins, so every button has a picture in each list: 5, 7 and 6 pictures
    // give 5 buttons. With a list missing there are none.
    if (FSmallImage && FDownImage && FSelectImage)
        Count = std::min({FSmallImage->Count(), FDownImage->Count(), FSelectImage->Count()});
    SetButtonCount(Count);
}

void TKVDAnimateButtons::SetButtonCount(int Count)
{
    Count = std::max(Count, 0);
    // Buttons are added and removed only at the end, so those that remain keep their caption, hint
    // and state.
    while (static_cast<int>(FButtons.size()) < Count)
        FButtons.push_back(std::make_unique<TKVDAnimateButton>(
            [this](TKVDAnimateButton* Button, int Kind) { ButtonChanged(Button, Kind); }));
    while (static_cast<int>(FButtons.size()) > Count)
    {
        const int Last = static_cast<int>(FButtons.size()) - 1;
        // An index naming the button about to go is reset first, so it cannot point past the end.
        if (FHotIndex == Last)
            FHotIndex = -1;
        if (FSelectedIndex == Last)
            FSelectedIndex = -1;
        FButtons.pop_back();
    }
    // Pictures are reloaded for the kept buttons too, since their list may have been exchanged.
    for (size_t I = 0; I < FButtons.size(); ++I)
    {
        TKVDAnimateButton& Button = *FButtons[I];
        if (FSmallIsPng)
            LoadPngButtonImage(FSmallImage, static_cast<int>(I), Button.SmallPicture);
        else
            Button.SmallPicture.reset();
        if (FSelectIsPng)
            LoadPngButtonImage(FSelectImage, static_cast<int>(I), Button.SelectPicture);
        else
            Button.SelectPicture.reset();
    }
    UpdateButtons();
}

void TKVDAnimateButtons::LoadPngButtonImage(TCustomImageList* List, int Index, std::unique_ptr<Gdiplus::Bitmap>& Target)
{
    auto* Png = dynamic_cast<TspPNGImageList*>(List);
    if (!Png || Index < 0 || Index >= Png->PngImages()->Count())
    {
        Target.reset();
        return;
    }
    // The PNG bytes as the picture file holds them, decoded by the graphics.
    TMemoryStream Stream;
    Png->PngImages()->Items(Index)->PngImage()->SaveToStream(&Stream);
    std::unique_ptr<Gdiplus::Bitmap> Picture(
        Gdiplus::Bitmap::FromMemory(Stream.Memory(), static_cast<size_t>(Stream.Size())));
    // A bitmap object can exist although decoding failed; dropping it here leaves null as the one
    // sign of a missing picture.
    if (Picture && Picture->GetLastStatus() != Gdiplus::Ok)
        Picture.reset();
    Target = std::move(Picture);
}

void TKVDAnimateButtons::ImageListChanged(TObject*)
{
    // Only notes the change and asks for a repaint; button count and pictures are not touched
    // here.
    FImagesChanged = true;
    Invalidate();
}

int TKVDAnimateButtons::CaptionHeight()
{
    // A one-pixel bitmap is enough, as just its canvas is needed to measure. The sample text has
    // letters reaching above and below the line.
    TBitmap Measure(1, 1);
    Measure.Canvas()->SetFont(Font());
    return Measure.Canvas()->TextHeight("Qhlgyj");
}

// Every call also moves the running fades on by one step, whether it comes from the timer, a
// resize or a changed flag.
void TKVDAnimateButtons::UpdateButtons()
{
    if (!FButtons.empty() && FSmallImage && FDownImage && FSelectImage)
    {
        const double Hs = FSmallImage->Height(), Ws = FSmallImage->Width();
        const double Hsel = FSelectImage->Height(), Wsel = FSelectImage->Width();
        const double Hd = FDownImage->Height(), Wd = FDownImage->Width();
        const double W = Width();
        bool Animated = false;
        for (size_t I = 0; I < FButtons.size(); ++I)
        {
            TKVDAnimateButton& Button = *FButtons[I];
            // The distance between centres depends on the small picture alone, so a growing button
            // spreads evenly about its centre and pushes no neighbour. Height 48 with interval 12
            // puts the centres at 30, 90 and 150.
            const double Centre = (Hs + FBtnInterval) * (static_cast<double>(I) + 0.5);
            if (Button.IsAnimating())
            {
                Button.Step(FFadeStep);
                // Set even when this step finished the fade, so the timer runs one more tick
                // before it is stopped below.
                Animated = true;
            }
            if (FAnimationType == abStretch)
            {
                // Interpolates between the small and the select size: heights 48 and 64 at level
                // 0.5 give 56.
                Button.Height = (Hsel - Hs) * Button.Level + Hs;
                Button.Width = (Wsel - Ws) * Button.Level + Ws;
            }
            else
            {
                Button.Height = Hs;
                Button.Width = Ws;
            }
            // Asked again because Step may just have ended the fade. A resting button takes the
            // full size of its state, with selected going before hot.
            if (!Button.IsAnimating())
            {
                Button.Height = Button.Selected() ? Hd : Button.Hot() ? Hsel : Hs;
                Button.Width = Button.Selected() ? Wd : Button.Hot() ? Wsel : Ws;
            }
            // Centre 30 and height 56 give a top of 2.
            const int Top = static_cast<int>(std::trunc(Centre - Button.Height / 2));
            const int Left = static_cast<int>(std::trunc((W - Button.Width) / 2));
            Button.Rect = TRect(Left, Top, static_cast<int>(std::trunc(Left + Button.Width)),
                                static_cast<int>(std::trunc(Top + Button.Height)));
        }
        if (!Animated && FAnimationTimer)
            FAnimationTimer->SetEnabled(false);
    }
    Invalidate();
}

int TKVDAnimateButtons::ButtonAt(int X, int Y)
{
    const int TextHeight = CaptionHeight();
    const TPoint P(X, Y);
    for (size_t I = 0; I < FButtons.size(); ++I)
    {
        const TKVDAnimateButton& Button = *FButtons[I];
        // The caption counts as part of the button across the whole control width. Top 6, height
        // 48, offset 30 and text height 16 make a band from 60 to 76.
        const double Middle = Button.Rect.top + Button.Height / 2 + FTextOffset;
        const TRect Band(0, static_cast<int>(std::trunc(Middle)), Width(),
                         static_cast<int>(std::trunc(Middle + TextHeight)));
        // The first match wins, so where areas overlap the button with the lower index is taken.
        if (Button.Rect.Contains(P) || Band.Contains(P))
            return static_cast<int>(I);
    }
    return -1;
}

void TKVDAnimateButtons::Resize()
{
    TspSkinCustomControl::Resize();
    UpdateButtons();
}

void TKVDAnimateButtons::MouseMove(TShiftState Shift, int X, int Y)
{
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    const int Index = ButtonAt(X, Y);
    // Moves within the same button end here, so they neither restart its fade nor its hint delay.
    if (Index == FHotIndex)
        return;
    if (!FAnimationTimer)
    {
        FAnimationTimer = std::make_unique<TTimer>(nullptr);
        FAnimationTimer->SetEnabled(false);
        FAnimationTimer->SetInterval(static_cast<unsigned>(std::max(FAnimationTime / FAnimationStep, 0)));
        FAnimationTimer->SetOnTimer([this](TObject*) { UpdateButtons(); });
    }
    if (Application)
        Application->CancelHint();
    FHintTimer->SetEnabled(false);
    // The control's own hint is saved only when no button was hot; otherwise Hint still holds the
    // old button's text. The level is not reset, so a half-finished fade turns back from where it
    // stands.
    if (TKVDAnimateButton* Old = GetButton(FHotIndex))
    {
        Old->SetHot(false);
        if (!Old->Selected())
            Old->State = 1;
    }
    else
        FSavedHint = Hint();
    TKVDAnimateButton* Button = GetButton(Index);
    if (Button && Button->Enabled)
    {
        // Must precede SetHot, whose callback lays the buttons out: a hot button that is not
        // fading would get its full size at once.
        if (!Button->Selected())
            Button->State = 0;
        Button->SetHot(true);
        SetHint(Button->Hint);
        FHintTimer->SetEnabled(true);
    }
    else
        SetHint(FSavedHint);
    // Needed when the mouse is over no button or a disabled one, as no callback has set the index
    // then.
    FHotIndex = Index;
    FAnimationTimer->SetEnabled(true);
}

void TKVDAnimateButtons::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    const int Index = ButtonAt(X, Y);
    if (Index == -1 || Index == FSelectedIndex)
        return;
    TKVDAnimateButton* Pressed = GetButton(Index);
    if (Pressed->Enabled)
    {
        // Clearing the old button first leaves ButtonChanged nothing to clear when the new one is
        // selected.
        if (TKVDAnimateButton* Old = GetButton(FSelectedIndex))
            Old->SetSelected(false);
        Pressed->SetSelected(true);
    }
    UpdateButtons();
    if (OnClick)
        OnClick(this, Index);
}

void TKVDAnimateButtons::CMMouseLeave(TMessage& Message)
{
    TspSkinCustomControl::CMMouseLeave(Message);
    if (TKVDAnimateButton* Button = GetButton(FHotIndex))
    {
        Button->SetHot(false);
        // Leaving the control puts the button back at once, without a fade.
        Button->State = 2;
        FHotIndex = -1;
        SetHint(FSavedHint);
    }
    Invalidate();
}

void TKVDAnimateButtons::ShowButtonHint(TObject*)
{
    // The timer would repeat, so it is stopped to show the hint once per visit.
    FHintTimer->SetEnabled(false);
    POINT P{};
    // The cursor is read now, in screen coordinates, as it may have moved within the button since
    // the timer started.
    GetCursorPos(&P);
    if (Application)
        Application->ActivateHint(TPoint(P.x, P.y));
}

namespace Kvdanimatebuttons
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TKVDAnimateButtons>("TKVDAnimateButtons")});
}
} // namespace Kvdanimatebuttons
