/*
 * Runs a combo box whose field paints itself and whose rows live in a separate list object. Mouse
 * and key input is handled here even while the list is open: the mouse is captured and its points
 * are translated to the list. User choices go through ChooseItem to SetItemIndex, which sets index
 * and text and raises the events. FItems is the master copy and the open list gets its own, so
 * ItemsChanged must refresh it. FDroppedDown decides whether input moves the list's highlight or
 * the combo's choice.
 */
#include "vcl/TCustomComboBox.h"

#include "gdi/DeviceContext.h"
#include "vcl/SavedDCState.h"
#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"
#include "vcl/TComboBoxDropDown.h"
#include "vcl/TCustomEdit.h"
#include "vcl/TStringList.h"
#include "win/Input.h"

#include <algorithm>
#include <cctype>

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TStringList>()), FList(std::make_unique<TComboBoxDropDown>(this))
{
    FItems->OnChange = Bind(this, &TCustomComboBox::ItemsChanged);
    SetBounds(0, 0, 145, 23);
    SetTabStop(true);
    SetColor(clWindow);
    // The combo takes and gives back the mouse itself: it keeps it while the list is down.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks, csClickEvents, csOpaque});
    // The row height is the text height plus 2, but at least 13: a text 15 high gives 17, one 10
    // high gives 13.
    FItemHeight = std::max(13, vcl_stdctrls::MeasureText(Font(), "Wg", TTextFormat{tfSingleLine}).cy + 2);
}

TCustomComboBox::~TCustomComboBox()
{
    // Unhooked first, so that no change of the items during teardown reaches ItemsChanged, which
    // uses other members.
    FItems->OnChange = nullptr;
    if (MouseCapture())
        SetMouseCapture(false);
}

TStrings* TCustomComboBox::Items() const
{
    return FItems.get();
}

void TCustomComboBox::SetItems(TStrings* Value)
{
    FItems->Assign(Value);
}

void TCustomComboBox::ItemsChanged(TObject*)
{
    // When the list has become too short for the chosen index the choice is dropped. The text
    // stays and neither Click nor Change is raised.
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
    if (FDroppedDown)
        FList->Items()->Assign(FItems.get());
    Invalidate();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    FStyle = Value;
    Invalidate();
}

void TCustomComboBox::SetItemHeight(int Value)
{
    FItemHeight = std::max(1, Value);
    Invalidate();
}

void TCustomComboBox::SetItemIndex(int Value)
{
    // An index out of range counts as no choice and empties the text.
    if (Value < -1 || Value >= FItems->Count())
        Value = -1;
    FItemIndex = Value;
    // The flag stops CMTextChanged from looking the index up again by text. With the items A, B, A
    // and index 2, that search would find the first A and turn the choice into 0.
    FSettingText = true;
    SetText(Value >= 0 ? FItems->Strings(Value) : String());
    FSettingText = false;
    if (FDroppedDown)
        FList->SetItemIndex(Value);
    Invalidate();
    // Every assignment is reported, click first, then the change.
    Click();
    Change();
}

void TCustomComboBox::SetSelection(int Start, int Length)
{
    const int TextLength = vcl_stdctrls::Utf8Length(Text());
    // The start is clamped first and the length to what is left of it: in a text of 5 characters,
    // start 3 and length 9 become 3 and 2.
    FSelStart = std::clamp(Start, 0, TextLength);
    FSelLength = std::clamp(Length, 0, TextLength - FSelStart);
    Invalidate();
}

void TCustomComboBox::SetSelStart(int Value)
{
    // Moving the start also drops any selected length.
    SetSelection(Value, 0);
}

void TCustomComboBox::SetSelLength(int Value)
{
    SetSelection(FSelStart, Value);
}

String TCustomComboBox::SelText() const
{
    const String T = Text();
    // The selection counts characters while substr needs bytes. In "éa", start 1 and length 1 give
    // the byte offsets 2 and 3, which cut out "a".
    const size_t From = vcl_stdctrls::Utf8Offset(T, FSelStart);
    return T.substr(From, vcl_stdctrls::Utf8Offset(T, FSelStart + FSelLength) - From);
}

void TCustomComboBox::SelectAll()
{
    SetSelection(0, vcl_stdctrls::Utf8Length(Text()));
}

void TCustomComboBox::CMTextChanged(TMessage& Message)
{
    TCustomControl::CMTextChanged(Message);
    // Typing places the caret itself; any other new text puts it at the end.
    SetSelection(vcl_stdctrls::Utf8Length(Text()), 0);
    // In the fixed styles a text set from outside chooses the item that matches it. The editable
    // styles keep their index whatever the text becomes.
    if (!FSettingText && FStyle != csDropDown && FStyle != csSimple)
        FItemIndex = FItems->IndexOf(Text());
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::ChooseItem(int Index)
{
    // An index out of range is ignored here, whereas SetItemIndex would clear the choice.
    if (Index < 0 || Index >= FItems->Count())
        return;
    SetItemIndex(Index);
    if (OnSelect)
        OnSelect(this);
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::CloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    if (Value == FDroppedDown)
        return;
    if (Value)
    {
        // Raised before anything is copied or measured, so a handler can still fill Items for this
        // showing. FDroppedDown is false until then, and ItemsChanged leaves the list alone.
        DropDown();
        FList->SetColor(Color());
        FList->SetFont(Font());
        FList->SetItemHeight(FItemHeight);
        FList->Items()->Assign(FItems.get());
        // An empty combo still shows one row. With 3 items, a limit of 8 and rows 17 high, the
        // list is 3 * 17 + 4 = 55 high.
        const int Rows = std::max(1, std::min(FDropDownCount, FItems->Count()));
        const TPoint Origin = ClientToScreen(TPoint(0, Height()));
        FDroppedDown = true;
        FList->ShowAt(Bounds(Origin.x, Origin.y, Width(), Rows * FItemHeight + 4));
        FList->SetItemIndex(FItemIndex);
        // With the capture, presses and moves over the list or elsewhere arrive at this control's
        // mouse methods.
        SetMouseCapture(true);
    }
    else
    {
        HideList();
        CloseUp();
    }
    Invalidate();
}

// Closes without raising OnCloseUp, so each caller chooses when to report it: SetDroppedDown at
// once, PickFromList after the choice.
void TCustomComboBox::HideList()
{
    FDroppedDown = false;
    FList->CloseUp();
    if (MouseCapture())
        SetMouseCapture(false);
}

void TCustomComboBox::PickFromList(int Index)
{
    // The list goes away first, but the pick is reported before the close-up, as the skinned
    // combo boxes do: a handler can tell a pick from the open list from a choice made by code.
    HideList();
    Invalidate();
    ChooseItem(Index);
    CloseUp();
}

TRect TCustomComboBox::ButtonRect() const
{
    // The button is 17 wide and 2 in from the edges: at 145 by 23 it spans 126 to 143 across and 2
    // to 21 down.
    return TRect(Width() - 2 - 17, 2, Width() - 2, Height() - 2);
}

int TCustomComboBox::ListItemAtScreen(const TPoint& ScreenPos) const
{
    if (!FDroppedDown)
        return -1;
    // Mouse points arrive relative to the combo, so callers convert them to screen points and this
    // turns them into the list's own.
    const TPoint P = FList->ScreenToClient(ScreenPos);
    if (!FList->ClientRect().Contains(P))
        return -1;
    return FList->ItemAtPos(P, true);
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        if (FDroppedDown)
        {
            // A press inside the list is taken on release; anywhere else closes the list.
            if (ListItemAtScreen(ClientToScreen(TPoint(X, Y))) < 0)
                SetDroppedDown(false);
        }
        else
        {
            if (CanFocus() && !Focused())
                SetFocus();
            // In csDropDown only the button opens the list, as a press on the text is not a
            // request for it. In the other styles the whole field does.
            if (FStyle != csDropDown || ButtonRect().Contains(TPoint(X, Y)))
            {
                SetDroppedDown(true);
                // The release of this same press usually falls outside the list and would close it
                // at once. The flag lets that one release pass.
                FIgnoreNextUp = true;
            }
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomComboBox::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FDroppedDown)
    {
        const int Index = ListItemAtScreen(ClientToScreen(TPoint(X, Y)));
        // Skipping an unchanged row avoids setting the highlight again on every small move.
        if (Index >= 0 && Index != FList->ItemIndex())
            FList->SetItemIndex(Index);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomComboBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && FDroppedDown)
    {
        const int Index = ListItemAtScreen(ClientToScreen(TPoint(X, Y)));
        // A release over a row picks it, even when it ends the press that opened the list, so
        // press, drag and release work as one gesture.
        if (Index >= 0)
            PickFromList(Index);
        else if (!FIgnoreNextUp)
            SetDroppedDown(false);
    }
    FIgnoreNextUp = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomComboBox::DoExit()
{
    // An open list holds the mouse capture, so it must not outlive the focus. When it is closed
    // already this does nothing.
    SetDroppedDown(false);
    TCustomControl::DoExit();
}

void TCustomComboBox::Dispatch(TMessage& Message)
{
    // Enter and Escape belong to the open list, not to the form's default and cancel buttons.
    if (Message.Msg == CM_WANTSPECIALKEY && FDroppedDown &&
        (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE))
    {
        // A result of 1 claims the key for this control, whose KeyDown then takes or closes the
        // list.
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TCustomComboBox::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    const int Count = FItems->Count();
    if (Key == VK_F4 || ((Key == VK_DOWN || Key == VK_UP) && Shift.Contains(ssAlt)))
    {
        SetDroppedDown(!FDroppedDown);
        Key = 0;
        return;
    }
    if (FDroppedDown)
    {
        // While the list is open the keys move only its highlight. FItemIndex and the events wait
        // until Enter calls PickFromList; Escape closes without touching the choice.
        int Index = FList->ItemIndex();
        switch (Key)
        {
        case VK_UP:
            Index = std::max(0, Index - 1);
            break;
        case VK_DOWN:
            Index = std::min(Count - 1, Index + 1);
            break;
        case VK_HOME:
            Index = 0;
            break;
        case VK_END:
            Index = Count - 1;
            break;
        case VK_RETURN:
            // Without a highlighted row there is nothing to take, so Enter just closes.
            if (Index >= 0)
                PickFromList(Index);
            else
                SetDroppedDown(false);
            Key = 0;
            return;
        case VK_ESCAPE:
            SetDroppedDown(false);
            Key = 0;
            return;
        default:
            return;
        }
        FList->SetItemIndex(Index);
        Key = 0;
        return;
    }
    // -2 stands for no move, because -1 is a real result: Up from item 0. With nothing chosen Up
    // gives -1 - 1 = -2 as well, and the key passes through unused.
    int Target = -2;
    switch (Key)
    {
    case VK_UP:
        Target = FItemIndex - 1;
        break;
    case VK_DOWN:
        Target = FItemIndex + 1;
        break;
    case VK_HOME:
        if (FStyle != csDropDown)
            Target = 0;
        break;
    case VK_END:
        if (FStyle != csDropDown)
            Target = Count - 1;
        break;
    default:
        break;
    }
    if (Target == -2)
        return;
    Key = 0;
    Target = std::clamp(Target, 0, Count - 1);
    // Only a real move raises the events here, although SetItemIndex itself reports every
    // assignment.
    if (Count > 0 && Target != FItemIndex)
        ChooseItem(Target);
}

void TCustomComboBox::KeyPress(char& Key)
{
    TCustomControl::KeyPress(Key);
    const unsigned char C = static_cast<unsigned char>(Key);
    // Enter, Escape and Tab are left in Key, neither typed nor used for the search.
    if (Key == 0 || C == '\r' || C == 27 || C == '\t')
        return;
    if (FStyle == csDropDown || FStyle == csSimple)
    {
        // Typing replaces the selection (Backspace without one takes the character before the caret).
        const String Old = Text();
        int Start = FSelStart;
        int Length = FSelLength;
        String Typed;
        if (C == 8)
        {
            // Backspace becomes the removal of a one-character selection: with the caret at 3,
            // Start 2 and Length 1 are replaced by an empty Typed.
            if (Length == 0)
            {
                if (Start == 0)
                    return;
                --Start;
                Length = 1;
            }
        }
        else if (C >= 32)
            Typed = String(1, Key);
        else
            return;
        Key = 0;
        const size_t From = vcl_stdctrls::Utf8Offset(Old, Start);
        const size_t To = vcl_stdctrls::Utf8Offset(Old, Start + Length);
        String T = Old;
        T.replace(From, To - From, Typed);
        FSettingText = true;
        SetText(T);
        FSettingText = false;
        // CMTextChanged has just put the caret at the end of the text, so this must follow
        // SetText. Typing x over "bc" in "abcd" gives "axd" with the caret at 1 + 1 = 2.
        SetSelection(Start + vcl_stdctrls::Utf8Length(Typed), 0);
        Change();
        return;
    }
    // A fixed list jumps to the next item starting with the letter typed.
    if (C < 32)
        return;
    Key = 0;
    const int Count = FItems->Count();
    // The search starts after the current item and comes back to it last: with 4 items and index 2
    // it visits 3, 0, 1, 2. With no choice it starts at 0. An empty list skips the loop, so the
    // modulo never divides by zero.
    for (int Step = 1; Step <= Count; ++Step)
    {
        const int I = (FItemIndex + Step + Count) % Count;
        const String S = FItems->Strings(I);
        if (!S.empty() && std::tolower(static_cast<unsigned char>(S[0])) == std::tolower(C))
        {
            // In an open list the match is only highlighted; with the list closed it is chosen and
            // reported.
            if (FDroppedDown)
                FList->SetItemIndex(I);
            else
                ChooseItem(I);
            return;
        }
    }
}

void TCustomComboBox::DrawItemOn(TCanvas* ACanvas, int Index, const TRect& Rect, TOwnerDrawState State,
                                 const TRect& Clip)
{
    // A long text stops at the button or at the list's edge; the clip goes back afterwards.
    const HDC DC = ACanvas->Handle();
    // Lives until the method returns, so it covers the handler's paths and the plain drawing
    // alike.
    const vcl_detail::SavedDCState Saved(DC);
    IntersectClipRect(DC, Clip.left, Clip.top, Clip.right, Clip.bottom);
    if (OnDrawItem)
    {
        // The handler draws with this control's canvas; during the list's painting that
        // canvas is pointed at the list's context.
        TCanvas* Own = Canvas();
        // When the field is being painted the handler's canvas is already the right one.
        if (ACanvas == Own)
        {
            OnDrawItem(this, Index, Rect, State);
            return;
        }
        // The control's canvas is lent the list's context, font and brush for one call. Its former
        // handle goes back afterwards, or null when it had none.
        const HDC Saved = Own->HandleAllocated() ? Own->Handle() : nullptr;
        Own->SetHandle(ACanvas->Handle());
        Own->Font()->Assign(ACanvas->Font());
        Own->Brush()->Assign(ACanvas->Brush());
        OnDrawItem(this, Index, Rect, State);
        Own->SetHandle(Saved);
        return;
    }
    ACanvas->FillRect(Rect);
    if (Index >= 0 && Index < FItems->Count())
    {
        // The row is filled already; a clear brush lets the text go on top without a background of
        // its own.
        ACanvas->Brush()->SetStyle(bsClear);
        TRect R(Rect.left + 2, Rect.top, Rect.right, Rect.bottom);
        ACanvas->TextRect(R, FItems->Strings(Index), TTextFormat{tfSingleLine, tfVerticalCenter, tfNoPrefix});
    }
}

void TCustomComboBox::Paint()
{
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    vcl_stdctrls::DrawSunkenBox(C, R, Enabled() ? Color() : clBtnFace);
    TRect Button = ButtonRect();
    vcl_stdctrls::DrawButtonFace(C, Button, clBtnFace, FDroppedDown);
    vcl_stdctrls::DrawArrow(C, Button, vcl_stdctrls::ArrowDirection::Down, Enabled() ? clBtnText : clGrayText);
    TRect Field(R.left + 1, R.top + 1, ButtonRect().left - 1, R.bottom - 1);
    // A closed fixed style shows focus by colouring the whole field. The editable styles show it
    // with the caret and selection that PaintEditText draws.
    const bool Highlight = Focused() && FStyle != csDropDown && FStyle != csSimple && !FDroppedDown;
    vcl_stdctrls::PrepareCanvas(C, this, Highlight ? clHighlight : (Enabled() ? Color() : clBtnFace));
    C->Font()->SetColor(Highlight ? clHighlightText : vcl_stdctrls::TextColor(this));
    if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable)
    {
        // odComboBoxEdit tells the handler that it draws the field and not a row of the list.
        TOwnerDrawState State{odComboBoxEdit};
        if (Highlight)
            State << odSelected << odFocused;
        if (!Enabled())
            State << odDisabled;
        if (FItemIndex >= 0)
            DrawItemOn(C, FItemIndex, Field, State, Field);
        else
            C->FillRect(Field);
        return;
    }
    C->FillRect(Field);
    C->Brush()->SetStyle(bsClear);
    PaintEditText(C, TRect(Field.left + 2, Field.top, Field.right, Field.bottom), clHighlight, clHighlightText);
}

void TCustomComboBox::PaintEditText(TCanvas* ACanvas, const TRect& Area, TColor SelectionColor,
                                    TColor SelectionTextColor)
{
    const String T = Text();
    TRect R = Area;
    // The whole text is drawn first; the selected part is then drawn again over it in its own
    // colours.
    ACanvas->TextRect(R, T, TTextFormat{tfSingleLine, tfVerticalCenter, tfNoPrefix});
    if (!Focused() || (FStyle != csDropDown && FStyle != csSimple))
        return;
    // An empty text is measured as a space, so the height does not depend on there being any text.
    const int TextHeight = ACanvas->TextHeight(T.empty() ? String(" ") : T);
    const int Y = Area.top + (Area.Height() - TextHeight) / 2;
    const size_t From = vcl_stdctrls::Utf8Offset(T, FSelStart);
    const size_t To = vcl_stdctrls::Utf8Offset(T, FSelStart + FSelLength);
    // Pixel positions come from measuring the text before each end of the selection, so they need
    // the same font the text was drawn in.
    const int X1 = Area.left + ACanvas->TextWidth(T.substr(0, From));
    const int X2 = Area.left + ACanvas->TextWidth(T.substr(0, To));
    if (To > From)
    {
        const TColor TextColour = ACanvas->Font()->Color();
        const TBrushStyle BrushStyle = ACanvas->Brush()->Style();
        ACanvas->Brush()->SetStyle(bsSolid);
        ACanvas->Brush()->SetColor(SelectionColor);
        ACanvas->Font()->SetColor(SelectionTextColor);
        ACanvas->TextRect(TRect(X1, Y, std::min(X2, Area.right), Y + TextHeight), X1, Y, T.substr(From, To - From));
        // The caret below takes its colour from the font, so the text colour has to be back by
        // then.
        ACanvas->Font()->SetColor(TextColour);
        ACanvas->Brush()->SetStyle(BrushStyle);
    }
    // The caret at the selection's end.
    ACanvas->Pen()->SetColor(ACanvas->Font()->Color());
    ACanvas->MoveTo(X2, Area.top + 3);
    ACanvas->LineTo(X2, Area.bottom - 3);
}
