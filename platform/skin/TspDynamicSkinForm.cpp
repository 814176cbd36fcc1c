/*
 * Hooks the window procedure of the owning form and draws a skin's frame, caption and buttons
 * around its client area. Frame() is the gate: while it returns null, messages pass on to the
 * form's former procedure, apart from a WM_CREATE that also runs UpdateFrame. UpdateFrame brings
 * the form in line with the skin (colour, insets, size limits, button places) and has to run after
 * a change to any of these. Mouse messages are turned into window coordinates, the system in which
 * the buttons' ObjectRect is kept, and then go to the hit test and the buttons. FButtons owns the
 * buttons; FDownButton only points at one of them.
 */
#include "skin/TspDynamicSkinForm.h"

#include "skin/SkinDraw.h"
#include "skin/SkinImage.h"
#include "skin/TspDataSkinFormFrame.h"
#include "skin/TspSkinControl.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinStdLabel.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TCanvas.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSizeConstraints.h"
#include "win/WindowMessages.h"
#include "win/WindowMinMax.h"

#include <algorithm>

namespace
{
// A frame part that is neither caption nor sizing edge: the mouse does nothing there.
constexpr LRESULT HitBorder = 18;
// Gap between two caption buttons.
constexpr int ButtonGap = 2;
} // namespace

// With an owner that is not a form the component keeps only its system menu; the cast then yields
// null, and the methods that need a form test for that.
TspDynamicSkinForm::TspDynamicSkinForm(TComponent* AOwner) : TspSkinComponent(AOwner)
{
    FForm = dynamic_cast<TCustomForm*>(AOwner);
    // Made before the form test, so the menu exists even without a form.
    MakeSystemMenu();
    if (!FForm)
        return;
    // The former procedure has to be read before the next line replaces it; read afterwards,
    // FormWndProc would forward messages to itself without end.
    FOldWindowProc = FForm->WindowProc();
    FForm->SetWindowProc(Bind(this, &TspDynamicSkinForm::FormWndProc));
    // The form's shortcut event is taken only when free, so a handler the form already has stays
    // in force.
    if (!FForm->OnShortCut)
        FForm->OnShortCut = Bind(this, &TspDynamicSkinForm::FormShortCut);
    MakeButtons();
}

// Undoes the changes to the form, but the shortcut handler and the size limits only where they are
// still the ones set here.
TspDynamicSkinForm::~TspDynamicSkinForm()
{
    // A form being freed frees this component after its own parts are gone: leave it alone then.
    if (FForm && !FForm->ComponentState().Contains(csDestroying))
    {
        FForm->SetWindowProc(FOldWindowProc);
        if (FForm->OnShortCut == Bind(this, &TspDynamicSkinForm::FormShortCut))
            FForm->OnShortCut = nullptr;
        FForm->SetCustomFrame(false);
        // Example: the form asked for 200 and the skin raised it to 320. A limit still at 320 goes
        // back to 200; one that the form has meanwhile set to 400 stays.
        if (FForm->Constraints()->MinWidth() == FSetMinWidth)
            FForm->Constraints()->SetMinWidth(FFormMinWidth);
        if (FForm->Constraints()->MinHeight() == FSetMinHeight)
            FForm->Constraints()->SetMinHeight(FFormMinHeight);
        if (FFormColorSaved)
            FForm->SetColor(FFormColor);
    }
}

// Passes the form's shortcut on to the component's own event; without a handler Handled stays as
// it came.
void TspDynamicSkinForm::FormShortCut(TMessage& Msg, bool& Handled)
{
    if (OnShortCut)
        OnShortCut(Msg, Handled);
}

// The item names are what SysMenuItemClick and FindSysMenuItem go by, so captions can be
// translated but names must stay. The items are owned by the menu and are freed with it.
void TspDynamicSkinForm::MakeSystemMenu()
{
    FSystemMenu = new TPopupMenu(this);
    struct Item
    {
        const char* Name;
        const char* Caption;
    };
    for (const Item& I : {Item{"DSF_RESTOREITEM", "Restore"}, Item{"DSF_MINITEM", "Minimize"},
                          Item{"DSF_MAXITEM", "Maximize"}, Item{"DSF_SEP", "-"}, Item{"DSF_CLOSEITEM", "Close"}})
    {
        auto* MenuItem = new TMenuItem(FSystemMenu);
        MenuItem->SetName(I.Name);
        MenuItem->SetCaption(I.Caption);
        MenuItem->OnClick = Bind(this, &TspDynamicSkinForm::SysMenuItemClick);
        FSystemMenu->Items()->Add(MenuItem);
    }
}

// Restore and Maximize call their methods directly and not DoCommand(cmMaximize), which would
// toggle between the two states. The separator has no branch and does nothing.
void TspDynamicSkinForm::SysMenuItemClick(TObject* Sender)
{
    const auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Item)
        return;
    const String& Name = Item->Name();
    if (Name == "DSF_RESTOREITEM")
        RestoreAll();
    else if (Name == "DSF_MINITEM")
        MinimizeAll();
    else if (Name == "DSF_MAXITEM")
        MaximizeAll();
    else if (Name == "DSF_CLOSEITEM")
        DoCommand(cmClose);
}

// Searches the top level of the menu only and ignores case; the result is null when no item has
// the name, so callers test it.
TMenuItem* TspDynamicSkinForm::FindSysMenuItem(const String& Name) const
{
    TMenuItem* Items = FSystemMenu->Items();
    for (int I = 0; I < Items->Count(); ++I)
        if (SameText(Items->Items(I)->Name(), Name))
            return Items->Items(I);
    return nullptr;
}

// X and Y are screen coordinates. Nothing opens while the system menu is switched off.
void TspDynamicSkinForm::ShowSysMenu(int X, int Y)
{
    if (!FSysMenu)
        return;
    // The event comes before the items are enabled or disabled, so a handler can still change the
    // menu or the window state, but what it sets for Restore and Maximize is overwritten below.
    if (OnSkinMenuOpen)
        OnSkinMenuOpen(this);
    const TWindowState State = WindowState();
    if (TMenuItem* I = FindSysMenuItem("DSF_RESTOREITEM"))
        I->SetEnabled(State != wsNormal);
    // A maximized window offers Restore but not Maximize; a normal window that is not sizeable
    // offers neither.
    if (TMenuItem* I = FindSysMenuItem("DSF_MAXITEM"))
        I->SetEnabled(State != wsMaximized && FSizeable);
    FSystemMenu->Popup(X, Y);
}

void TspDynamicSkinForm::CloseSkinMenu()
{
    FSystemMenu->CloseMenu();
}

// Builds the button list anew from the form's border icons and the two switches. The order
// matters: LayoutButtons places from the right edge inwards in list order, so close ends up
// outermost, then maximize, then minimize.
void TspDynamicSkinForm::MakeButtons()
{
    FButtons.clear();
    // The pointer refers to a button that was just freed, so it has to go with the list.
    FDownButton = nullptr;
    if (!FForm)
        return;
    const TBorderIcons Icons = FForm->BorderIcons();
    // The close button does not depend on the border icons; the others do.
    FButtons.push_back(std::make_unique<TspSkinStdButtonObject>(this, cmClose));
    if (FSizeable && Icons.Contains(biMaximize))
        FButtons.push_back(std::make_unique<TspSkinStdButtonObject>(this, cmMaximize));
    if (Icons.Contains(biMinimize))
        FButtons.push_back(std::make_unique<TspSkinStdButtonObject>(this, cmMinimize));
    if (FSysMenu && Icons.Contains(biSystemMenu))
        FButtons.push_back(std::make_unique<TspSkinStdButtonObject>(this, cmSysMenu));
    LayoutButtons();
}

TspSkinStdButtonObject* TspDynamicSkinForm::FindButton(TspStdCommand Command) const
{
    for (const auto& B : FButtons)
        if (B->Command() == Command)
            return B.get();
    return nullptr;
}

// Puts a caller's button in place of a standard one and takes ownership of it. It lasts until
// MakeButtons runs again, for instance through SetSizeable or SetSysMenu.
void TspDynamicSkinForm::ReplaceButton(int Index, std::unique_ptr<TspSkinStdButtonObject> Button)
{
    // An index outside the list throws, even when Button is null; a negative one becomes a huge
    // size_t and throws as well.
    auto& Slot = FButtons.at(static_cast<size_t>(Index));
    if (!Button)
        return;
    // The assignment below frees the old button, so a pending press on it must be forgotten first.
    if (FDownButton == Slot.get())
        FDownButton = nullptr;
    Slot = std::move(Button);
    LayoutButtons();
    InvalidateFrame();
}

// The value is one of three lower bounds; UpdateFrame takes the largest, so a value below the
// form's own or the skin's limit has no visible effect.
void TspDynamicSkinForm::SetMinWidth(int Value)
{
    FMinWidth = Value;
    UpdateFrame();
}

void TspDynamicSkinForm::SetMinHeight(int Value)
{
    FMinHeight = Value;
    UpdateFrame();
}

// The list is rebuilt because the maximize button exists only on a sizeable form. HitTest reads
// the flag itself, so the sizing edges follow without more work.
void TspDynamicSkinForm::SetSizeable(bool Value)
{
    FSizeable = Value;
    MakeButtons();
    InvalidateFrame();
}

void TspDynamicSkinForm::SetSysMenu(bool Value)
{
    FSysMenu = Value;
    MakeButtons();
    InvalidateFrame();
}

TWindowState TspDynamicSkinForm::WindowState() const
{
    return FForm ? FForm->WindowState() : wsNormal;
}

// The buttons are laid out again because the maximize button may now use the restore picture,
// which can differ in size. The event comes last, when state and layout are settled.
void TspDynamicSkinForm::MaximizeAll()
{
    if (!FForm)
        return;
    FForm->SetWindowState(wsMaximized);
    LayoutButtons();
    InvalidateFrame();
    if (OnMaximize)
        OnMaximize(this);
}

// A window already in normal state is left alone and raises no event; both a maximized and a
// minimized one go to normal.
void TspDynamicSkinForm::RestoreAll()
{
    if (!FForm || FForm->WindowState() == wsNormal)
        return;
    FForm->SetWindowState(wsNormal);
    LayoutButtons();
    InvalidateFrame();
    if (OnRestore)
        OnRestore(this);
}

void TspDynamicSkinForm::MinimizeAll()
{
    if (!FForm)
        return;
    FForm->SetWindowState(wsMinimized);
    if (OnMinimize)
        OnMinimize(this);
}

void TspDynamicSkinForm::DoCommand(TspStdCommand Command)
{
    if (!FForm)
        return;
    switch (Command)
    {
    case cmClose:
        FForm->Close();
        break;
    case cmMaximize:
        // One button serves both directions: it restores a maximized window and maximizes one in
        // another state.
        if (WindowState() == wsMaximized)
            RestoreAll();
        else
            MaximizeAll();
        break;
    case cmMinimize:
        MinimizeAll();
        break;
    case cmSysMenu:
        // The menu hangs from the lower left corner of its button; without that button the command
        // does nothing.
        if (TspSkinStdButtonObject* B = FindButton(cmSysMenu))
        {
            const TPoint Offset = FForm->ClientOffset();
            // ObjectRect counts from the window's corner but ClientToScreen from the client area,
            // so the offset is taken off: with offset (4, 26), a button corner at (6, 24) becomes
            // client point (2, -2).
            const TPoint P = FForm->ClientToScreen(
                TPoint(B->ObjectRect.left - Offset.x, B->ObjectRect.bottom - Offset.y));
            ShowSysMenu(P.x, P.y);
        }
        break;
    case cmDefault:
        break;
    }
}

// Returns the frame record only when it can be drawn: the form has a border, and the skin has both
// rectangles and the picture. Callers that get a record therefore use its picture without another
// test.
TspDataSkinFormFrame* TspDynamicSkinForm::Frame() const
{
    // A borderless form (a panel window drawn by its own controls) keeps its whole window.
    if (!FForm || FForm->BorderStyle() == bsNone)
        return nullptr;
    TspSkinData* Skin = SkinData();
    if (!Skin || Skin->Empty())
        return nullptr;
    TspDataSkinFormFrame* F = Skin->FormFrame();
    if (!F || skin_draw::IsEmptyRect(F->SkinRect) || skin_draw::IsEmptyRect(F->ClRect) ||
        !Skin->Picture(F->PictureIndex))
        return nullptr;
    return F;
}

bool TspDynamicSkinForm::FrameSkinned() const
{
    return FForm && Frame();
}

// The result holds four thicknesses, not corners. With a SkinRect 100 wide and 80 high and a
// ClRect of (4, 26, 96, 76) it is (4, 26, 4, 4). Without a skinned frame it is zero on each side.
TRect TspDynamicSkinForm::FrameInsets() const
{
    const TspDataSkinFormFrame* F = Frame();
    if (!F)
        return TRect();
    return TRect(F->ClRect.left, F->ClRect.top, skin_draw::RectWidth(F->SkinRect) - F->ClRect.right,
                 skin_draw::RectHeight(F->SkinRect) - F->ClRect.bottom);
}

// Can be called any number of times; it works from the saved values of the form and not from what
// an earlier call left there.
void TspDynamicSkinForm::UpdateFrame()
{
    if (!FForm || ComponentState().Contains(csDestroying) || FForm->ComponentState().Contains(csDestroying))
        return;
    const TspDataSkinFormFrame* F = Frame();
    // The client area takes the skin's face colour while the frame is skinned.
    if (F && !FFormColorSaved)
    {
        // Saved only once per skinned period; a second call would otherwise take the skin's colour
        // for the form's own.
        FFormColor = FForm->Color();
        FFormColorSaved = true;
    }
    if (F)
        FForm->SetColor(static_cast<TColor>(SkinData()->SkinColors().cBtnFace));
    else if (FFormColorSaved)
    {
        FForm->SetColor(FFormColor);
        FFormColorSaved = false;
    }
    // Without a record this turns the custom frame off again, with zero insets.
    FForm->SetCustomFrame(F != nullptr, FrameInsets());
    // The form's own size limits stay in force: the component and the skin only raise them. A
    // limit that differs from the one set here last was set by the form since.
    TSizeConstraints* Limits = FForm->Constraints();
    // Example: 320 was set here last. If the limit still reads 320, the form's remembered 200 is
    // kept; if it reads 400, the form changed it and 400 becomes its own limit.
    if (Limits->MinWidth() != FSetMinWidth)
        FFormMinWidth = Limits->MinWidth();
    if (Limits->MinHeight() != FSetMinHeight)
        FFormMinHeight = Limits->MinHeight();
    // The largest wins: 200 from the form, 0 from the component and 320 from the skin give 320.
    // Without a skin the third value is 0 and the limit falls back to 200.
    FSetMinWidth = std::max({FFormMinWidth, FMinWidth, F ? F->MinWidth : 0});
    FSetMinHeight = std::max({FFormMinHeight, FMinHeight, F ? F->MinHeight : 0});
    Limits->SetMinWidth(FSetMinWidth);
    Limits->SetMinHeight(FSetMinHeight);
    LayoutButtons();
    FForm->Invalidate();
}

void TspDynamicSkinForm::ChangeSkinData()
{
    UpdateFrame();
}

void TspDynamicSkinForm::SetSkinData(TspSkinData* Value)
{
    // The old skin has to be read before the base call replaces it, since MoveControlsToSkin looks
    // for the controls that still use it.
    TspSkinData* Old = SkinData();
    TspSkinComponent::SetSkinData(Value);
    if (Old != Value)
        MoveControlsToSkin(Old, Value);
}

// Takes along the components that shared the form's old skin; one that was given a different skin
// keeps it. Without an old skin nothing moves, so controls that have no skin yet are not given
// one. A null NewSkin takes the skin away from those that shared the old one.
void TspDynamicSkinForm::MoveControlsToSkin(TspSkinData* OldSkin, TspSkinData* NewSkin)
{
    if (!FForm || !OldSkin)
        return;
    // The list holds what the form owns, which need not be the same as the controls lying on it.
    for (int I = 0; I < FForm->ComponentCount(); ++I)
    {
        TComponent* C = FForm->Components(I);
        if (auto* Control = dynamic_cast<TspSkinControl*>(C); Control && Control->SkinData() == OldSkin)
            Control->SetSkinData(NewSkin);
        else if (auto* Label = dynamic_cast<TspSkinStdLabel*>(C); Label && Label->SkinData() == OldSkin)
            Label->SetSkinData(NewSkin);
        else if (auto* Other = dynamic_cast<TspSkinComponent*>(C);
                 Other && Other != this && Other->SkinData() == OldSkin)
            Other->SetSkinData(NewSkin);
    }
}

void TspDynamicSkinForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TspSkinComponent::Notification(AComponent, Operation);
    // The menu can be freed before this component, and the pointer must not outlive it.
    if (Operation == opRemove && AComponent == FSystemMenu)
        FSystemMenu = nullptr;
}

// Does nothing for a form being destroyed or one without a window handle, so it can be called at
// any time.
void TspDynamicSkinForm::InvalidateFrame()
{
    if (FForm && !FForm->ComponentState().Contains(csDestroying) && FForm->HandleAllocated())
        FForm->Invalidate();
}

// Sets ObjectRect and Visible of the buttons in window coordinates. It depends on the form's width
// and state, so it runs again after a change of size, state, skin or button list. Without a
// skinned frame the old places stay.
void TspDynamicSkinForm::LayoutButtons()
{
    const TspDataSkinFormFrame* F = Frame();
    if (!FForm || !F)
        return;
    const TRect Insets = FrameInsets();
    const int W = FForm->Width();
    const int CapTop = F->CaptionRect.top;
    const int CapHeight = std::max(skin_draw::RectHeight(F->CaptionRect), 1);
    // Example: width 400, right inset 4 and offset 2 start at 394. A close button 18 wide takes
    // 376 to 394, and the next one ends at 374, after the gap of 2.
    int Right = W - Insets.right - F->ButtonsOffset;
    int Left = Insets.left + F->ButtonsOffset;
    for (const auto& B : FButtons)
    {
        RECT Pic{};
        switch (B->Command())
        {
        case cmClose:
            Pic = F->CloseButtonRect;
            break;
        case cmMaximize:
            // A skin without a restore picture shows the maximize picture in both states.
            // DrawButton makes the same choice, and the two must agree or the picture would not
            // fit its place.
            Pic = WindowState() == wsMaximized && !skin_draw::IsEmptyRect(F->RestoreButtonRect) ? F->RestoreButtonRect
                                                                                                : F->MaxButtonRect;
            break;
        case cmMinimize:
            Pic = F->MinButtonRect;
            break;
        case cmSysMenu:
            Pic = F->SysMenuButtonRect;
            break;
        case cmDefault:
            break;
        }
        const int BW = skin_draw::RectWidth(Pic), BH = skin_draw::RectHeight(Pic);
        // A button for which the skin has no picture is hidden and takes up no room, so its
        // neighbour moves up.
        B->Visible = BW > 0 && BH > 0;
        if (!B->Visible)
        {
            B->ObjectRect = TRect();
            continue;
        }
        // Centred in the caption: top 4, caption height 20 and button height 16 give 6. A button
        // taller than the caption sticks out at both ends.
        const int Y = CapTop + (CapHeight - BH) / 2;
        if (B->Command() == cmSysMenu)
        {
            B->ObjectRect = TRect(Left, Y, Left + BW, Y + BH);
            Left += BW + ButtonGap;
        }
        else
        {
            B->ObjectRect = TRect(Right - BW, Y, Right, Y + BH);
            Right -= BW + ButtonGap;
        }
    }
}

// Needs a skinned frame; PaintFrame makes sure of that before it calls.
void TspDynamicSkinForm::DrawButton(TCanvas* Canvas, const TspSkinStdButtonObject& Button)
{
    const TspDataSkinFormFrame* F = Frame();
    const TspSkinPicture* Picture = SkinData()->Picture(F->PictureIndex);
    const bool Restore = Button.Command() == cmMaximize && WindowState() == wsMaximized;
    const RECT* States = nullptr;
    switch (Button.Command())
    {
    case cmClose:
        States = &F->CloseButtonRect;
        break;
    case cmMaximize:
        States = Restore && !skin_draw::IsEmptyRect(F->RestoreButtonRect) ? &F->RestoreButtonRect : &F->MaxButtonRect;
        break;
    case cmMinimize:
        States = &F->MinButtonRect;
        break;
    case cmSysMenu:
        States = &F->SysMenuButtonRect;
        break;
    case cmDefault:
        return;
    }
    // Each button's three pictures follow one another in the record: normal, active, pressed.
    RECT Pic = States[0];
    // The pressed picture shows only while the pointer is over the held button; dragged off, the
    // button falls back to the active picture. An empty pressed picture falls back to the active
    // one, and an empty active one to the normal one.
    if (Button.Down && Button.Active && !skin_draw::IsEmptyRect(States[2]))
        Pic = States[2];
    else if ((Button.Active || Button.Down) && !skin_draw::IsEmptyRect(States[1]))
        Pic = States[1];
    skin_draw::DrawPicturePart(Canvas, Button.ObjectRect.left, Button.ObjectRect.top, *Picture, Pic);
}

// Draws the whole window on DC, whose origin is taken as the window's corner and not the client
// area's: first the frame, then the client background, the caption and the buttons on top.
void TspDynamicSkinForm::PaintFrame(HDC DC)
{
    const TspDataSkinFormFrame* F = Frame();
    const TspSkinPicture* Picture = F ? SkinData()->Picture(F->PictureIndex) : nullptr;
    if (!F || !Picture || !DC)
        return;
    const int W = FForm->Width(), H = FForm->Height();
    // A form not shown yet is drawn as active.
    const bool Active = FForm->Active() || !FForm->Visible();
    // A local record takes the geometry, so that the inactive picture can be put in without
    // changing the record in the skin.
    TspDataSkinCustomControl State(F->IDName);
    skin_draw::CopyNinePartGeometry(State, *F);
    // Only the picture rectangle changes; the rest of the geometry stays that of the active frame,
    // so both pictures need the same division.
    if (!Active && !skin_draw::IsEmptyRect(F->InActiveSkinRect))
        State.SkinRect = F->InActiveSkinRect;
    TspSkinPicture Image;
    CreateSkinControlImage(State, *Picture, W, H, Image);
    TCanvas Canvas;
    Canvas.SetHandle(DC);
    // Only the frame: the client area keeps the form's background.
    const TRect Insets = FrameInsets();
    const TspSkinPicture* Whole = &Image;
    skin_draw::DrawPicture(&Canvas, TRect(0, 0, W, H), *Whole);
    Canvas.Brush()->SetColor(FForm->Color());
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.FillRect(TRect(Insets.left, Insets.top, W - Insets.right, H - Insets.bottom));
    // The caption between the system menu button and the first button at the right.
    int TextLeft = F->CaptionRect.left;
    // Keeps the caption's distance from the right edge: with a skin 100 wide, a caption ending at
    // 90 and a window 400 wide, the text may run to 390.
    int TextRight = W - (skin_draw::RectWidth(F->SkinRect) - F->CaptionRect.right);
    for (const auto& B : FButtons)
    {
        if (!B->Visible)
            continue;
        // Each visible button narrows the text area and leaves 4 pixels free; taking the maximum
        // and minimum makes the order of the buttons irrelevant.
        if (B->Command() == cmSysMenu)
            TextLeft = std::max(TextLeft, static_cast<int>(B->ObjectRect.right) + 4);
        else
            TextRight = std::min(TextRight, static_cast<int>(B->ObjectRect.left) - 4);
    }
    skin_draw::AssignSkinFont(Canvas.Font(), F->FontName, F->FontHeight, F->FontStyle,
                              Active ? F->FontColor : F->InActiveFontColor);
    // With a solid brush the text would paint a box over the frame picture.
    Canvas.Brush()->SetStyle(bsClear);
    TRect TextR(TextLeft, F->CaptionRect.top, TextRight, F->CaptionRect.bottom);
    // In a narrow window the buttons can use up the room; the caption is then left out.
    if (TextR.Width() > 0)
        Canvas.TextRect(TextR, FForm->Caption(),
                        TTextFormat{tfSingleLine, tfVerticalCenter, tfEndEllipsis, tfNoPrefix});
    for (const auto& B : FButtons)
        if (B->Visible)
            DrawButton(&Canvas, *B);
    // The DC belongs to the caller, so the canvas lets go of it before it is destroyed.
    Canvas.SetHandle(nullptr);
}

TPoint TspDynamicSkinForm::WindowPoint(LPARAM ScreenPoint) const
{
    // These macros keep the sign, which matters on a monitor to the left of or above the main one,
    // where screen coordinates are negative.
    const TPoint Screen(GET_X_LPARAM(ScreenPoint), GET_Y_LPARAM(ScreenPoint));
    // ClientToScreen works from the client area; step back by the frame's offset.
    const TPoint Client = FForm->ClientToScreen(TPoint(0, 0));
    const TPoint Offset = FForm->ClientOffset();
    // Example: screen point (510, 215), client origin at (504, 226) and offset (4, 26) give (10,
    // 15), a point in the caption.
    return TPoint(Screen.x - Client.x + Offset.x, Screen.y - Client.y + Offset.y);
}

TspSkinStdButtonObject* TspDynamicSkinForm::ButtonAt(TPoint P) const
{
    for (const auto& B : FButtons)
        if (B->Visible && B->ObjectRect.Contains(P))
            return B.get();
    return nullptr;
}

// Takes a window point and tests from the most specific to the most general: buttons, sizing
// edges, caption, border, client area. Buttons come first, so one that reaches into an edge can
// still be clicked.
LRESULT TspDynamicSkinForm::HitTest(TPoint P)
{
    const TRect Insets = FrameInsets();
    const int W = FForm->Width(), H = FForm->Height();
    if (P.x < 0 || P.y < 0 || P.x >= W || P.y >= H)
        return HTNOWHERE;
    if (TspSkinStdButtonObject* B = ButtonAt(P))
    {
        switch (B->Command())
        {
        case cmClose:
            return HTCLOSE;
        case cmMaximize:
            return HTMAXBUTTON;
        case cmMinimize:
            return HTMINBUTTON;
        default:
            return HTSYSMENU;
        }
    }
    // A maximized window or one of fixed size has no sizing edges; its border falls through to the
    // tests below.
    if (FSizeable && WindowState() == wsNormal)
    {
        // The edges are at least 4 pixels wide even where the skin's border is thinner. At the top
        // only 4 count, because the rest of that inset is the caption by which the window is
        // dragged.
        const int L = std::max(4, static_cast<int>(Insets.left)), R = std::max(4, static_cast<int>(Insets.right));
        const int B = std::max(4, static_cast<int>(Insets.bottom)), T = 4;
        const bool Left = P.x < L, Right = P.x >= W - R, Top = P.y < T, Bottom = P.y >= H - B;
        // Corners go before sides, since a corner point also passes both side tests.
        if (Top && Left)
            return HTTOPLEFT;
        if (Top && Right)
            return HTTOPRIGHT;
        if (Bottom && Left)
            return HTBOTTOMLEFT;
        if (Bottom && Right)
            return HTBOTTOMRIGHT;
        if (Left)
            return HTLEFT;
        if (Right)
            return HTRIGHT;
        if (Top)
            return HTTOP;
        if (Bottom)
            return HTBOTTOM;
    }
    if (P.y < Insets.top)
        return HTCAPTION;
    if (P.x < Insets.left || P.x >= W - Insets.right || P.y >= H - Insets.bottom)
        return HitBorder;
    return HTCLIENT;
}

// Calls a button only when its state changes, so repeated mouse moves do not repeat the enter and
// leave calls. A point off the buttons, such as (-1, -1), clears the highlight.
void TspDynamicSkinForm::TrackButtons(TPoint P)
{
    TspSkinStdButtonObject* Over = ButtonAt(P);
    for (const auto& B : FButtons)
    {
        if (B.get() == Over && !B->Active)
            B->MouseEnter();
        else if (B.get() != Over && B->Active)
            B->MouseLeave();
    }
}

void TspDynamicSkinForm::CallOldProc(TMessage& Message)
{
    if (FOldWindowProc)
        FOldWindowProc(Message);
}

// Cases that return have dealt with the message fully; those that break pass it on to the former
// procedure at the end.
void TspDynamicSkinForm::FormWndProc(TMessage& Message)
{
    // Handled ahead of the skin test, because a new border style may also mean that the frame has
    // to be taken away.
    if (Message.Msg == WM_CREATE)
    {
        // A new window (the border style changed): frame and client area follow.
        CallOldProc(Message);
        UpdateFrame();
        return;
    }
    if (!FrameSkinned())
    {
        CallOldProc(Message);
        return;
    }
    switch (Message.Msg)
    {
    case WM_NCPAINT:
        PaintFrame(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = 1;
        return;
    case WM_NCHITTEST:
        Message.Result = HitTest(WindowPoint(Message.LParam));
        return;
    case WM_NCMOUSEMOVE:
        TrackButtons(WindowPoint(Message.LParam));
        return;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        // The pointer is in the client area or gone, so no button stays highlighted; the message
        // itself still goes on.
        TrackButtons(TPoint(-1, -1));
        break;
    case WM_NCLBUTTONDOWN:
    {
        const TPoint P = WindowPoint(Message.LParam);
        if (TspSkinStdButtonObject* B = ButtonAt(P))
        {
            // Marks the button as active before the press, which DrawButton needs to show the
            // pressed picture. Returning below keeps the press from the former procedure.
            TrackButtons(P);
            FDownButton = B;
            B->MouseDown(mbLeft, P.x, P.y);
            return;
        }
        // Dragging starts from this message, so dropping it holds a form that is not draggable in
        // place.
        if (Message.WParam == static_cast<WPARAM>(HTCAPTION) && !FDraggable)
            return;
        if (Message.WParam == static_cast<WPARAM>(HitBorder))
            return;
        break;
    }
    case WM_NCLBUTTONUP:
    {
        const TPoint P = WindowPoint(Message.LParam);
        // Taken over and cleared before the command runs, as this object may be gone afterwards.
        TspSkinStdButtonObject* B = FDownButton;
        FDownButton = nullptr;
        if (B)
        {
            // Brings the highlight up to the point of release, so the button knows whether the
            // mouse was let go over it.
            TrackButtons(P);
            // The command may free the form; nothing of it is touched after.
            B->MouseUp(mbLeft, P.x, P.y);
        }
        return;
    }
    case WM_NCLBUTTONDBLCLK:
        // A double click toggles the size only if the window could also be maximized by its
        // button; otherwise the former procedure gets it.
        if (Message.WParam == static_cast<WPARAM>(HTCAPTION) && FSizeable && FindButton(cmMaximize))
        {
            DoCommand(cmMaximize);
            return;
        }
        break;
    case WM_GETMINMAXINFO:
    {
        CallOldProc(Message);
        if (auto* Info = reinterpret_cast<MINMAXINFO*>(Message.LParam))
        {
            // Only raises what the former procedure filled in: 136 with a limit of 320 becomes
            // 320, while 500 stays.
            Info->ptMinTrackSize.x = std::max<LONG>(Info->ptMinTrackSize.x, FForm->Constraints()->MinWidth());
            Info->ptMinTrackSize.y = std::max<LONG>(Info->ptMinTrackSize.y, FForm->Constraints()->MinHeight());
        }
        return;
    }
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        // The former procedure goes first, so that the layout sees the new size and state.
        CallOldProc(Message);
        LayoutButtons();
        InvalidateFrame();
        return;
    case WM_ACTIVATE:
        CallOldProc(Message);
        // Frame picture and caption colour depend on whether the form is active, so a change
        // repaints them.
        InvalidateFrame();
        return;
    default:
        break;
    }
    CallOldProc(Message);
}
