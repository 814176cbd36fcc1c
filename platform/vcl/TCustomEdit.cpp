/*
 * Implements a one-line text editor that draws its own text, selection and caret. Positions are
 * counted in characters and turned into byte offsets just before the string is cut. SetSelection
 * is the one place that clamps and stores start, length and caret together. Edits go through
 * ReplaceSelection to SetEditingText, whose message reaches CMTextChanged and then OnChange.
 * FScroll is adjusted only in Paint, and the mouse code relies on it to map pixels to characters.
 */
#include "vcl/TCustomEdit.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"
#include "win/Input.h"

#include <algorithm>

namespace vcl_stdctrls
{
// Counts the bytes that start a character and skips continuation bytes, whose top bits are 10: "é"
// takes two bytes and counts once.
int Utf8Length(const String& Text)
{
    int Count = 0;
    for (unsigned char C : Text)
        if ((C & 0xC0) != 0x80)
            ++Count;
    return Count;
}

// Finds the byte at which character Index starts: in "aéb" index 2 gives 3. An index at or past
// the end gives the size, so callers can use it as an end offset.
size_t Utf8Offset(const String& Text, int Index)
{
    size_t I = 0;
    int Count = 0;
    while (I < Text.size())
    {
        if ((static_cast<unsigned char>(Text[I]) & 0xC0) != 0x80)
        {
            if (Count == Index)
                return I;
            ++Count;
        }
        ++I;
    }
    return Text.size();
}
} // namespace vcl_stdctrls

using vcl_stdctrls::Utf8Length;
using vcl_stdctrls::Utf8Offset;

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 121, 23);
    SetTabStop(true);
    SetColor(clWindow);
    SetCursor(crIBeam);
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csOpaque});
}

int TCustomEdit::TextLength() const
{
    return Utf8Length(EditingText());
}

void TCustomEdit::SetEditingText(const String& Value)
{
    // An equal text sends no message, so OnChange is not raised for it.
    if (EditingText() == Value)
        return;
    TWinControl::SetTextInternal(Value);
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TCustomEdit::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    Invalidate();
}

void TCustomEdit::SetMaxLength(int Value)
{
    // A limit of 0, which negative values become too, means no limit in KeyPress.
    FMaxLength = std::max(0, Value);
}

void TCustomEdit::SetPasswordChar(char Value)
{
    FPasswordChar = Value;
    Invalidate();
}

// Anchor is the fixed end and Pos the end with the caret, in either order: 5 and 2 give start 2,
// length 3 and caret 2.
void TCustomEdit::SetSelection(int Anchor, int Pos)
{
    const int Length = TextLength();
    Anchor = std::clamp(Anchor, 0, Length);
    Pos = std::clamp(Pos, 0, Length);
    FSelStart = std::min(Anchor, Pos);
    FSelLength = std::abs(Pos - Anchor);
    FCaret = Pos;
    Invalidate();
}

void TCustomEdit::SetSelStart(int Value)
{
    SetSelection(Value, Value);
}

void TCustomEdit::SetSelLength(int Value)
{
    SetSelection(FSelStart, FSelStart + std::max(0, Value));
}

String TCustomEdit::SelText() const
{
    const String T = EditingText();
    const size_t From = Utf8Offset(T, FSelStart);
    const size_t To = Utf8Offset(T, FSelStart + FSelLength);
    return T.substr(From, To - From);
}

void TCustomEdit::SetSelText(const String& Value)
{
    ReplaceSelection(Value);
}

void TCustomEdit::SelectAll()
{
    SetSelection(0, TextLength());
}

void TCustomEdit::ClearSelection()
{
    if (FSelLength > 0)
        ReplaceSelection(String());
}

void TCustomEdit::ReplaceSelection(const String& Value)
{
    String T = EditingText();
    const size_t From = Utf8Offset(T, FSelStart);
    const size_t To = Utf8Offset(T, FSelStart + FSelLength);
    T.replace(From, To - From, Value);
    const int Caret = FSelStart + Utf8Length(Value);
    // Cleared before the text changes, so that CMTextChanged does not find a selection reaching
    // past a shortened text. OnChange runs inside SetEditingText, before the caret gets its new
    // place.
    FSelLength = 0;
    SetEditingText(T);
    SetSelection(Caret, Caret);
}

void TCustomEdit::CMTextChanged(TMessage& Message)
{
    TCustomControl::CMTextChanged(Message);
    const int Length = TextLength();
    // Only a selection that no longer fits is pulled in; otherwise a new text leaves caret and
    // selection where they were.
    if (FSelStart + FSelLength > Length)
        SetSelection(std::min(FSelStart, Length), std::min(FCaret, Length));
    Change();
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::DoEnter()
{
    if (FAutoSelect)
        SelectAll();
    TCustomControl::DoEnter();
}

void TCustomEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    const int Length = TextLength();
    // The anchor is the end of the selection opposite the caret: with start 2, length 3 and the
    // caret at 2 it is 5. Shift moves keep it fixed.
    const int Anchor = FCaret == FSelStart ? FSelStart + FSelLength : FSelStart;
    const bool Extend = Shift.Contains(ssShift);
    auto MoveTo = [&](int Pos) {
        // Pos may lie outside the text, as SetSelection clamps it: Left at 0 asks for -1 and stays
        // at 0.
        SetSelection(Extend ? Anchor : Pos, Pos);
        Key = 0;
    };
    switch (Key)
    {
    case VK_LEFT:
        // Without Shift, an arrow key first collapses a selection to its edge on that side instead
        // of moving the caret by one.
        MoveTo(!Extend && FSelLength > 0 ? FSelStart : FCaret - 1);
        break;
    case VK_RIGHT:
        MoveTo(!Extend && FSelLength > 0 ? FSelStart + FSelLength : FCaret + 1);
        break;
    case VK_HOME:
        MoveTo(0);
        break;
    case VK_END:
        MoveTo(Length);
        break;
    case VK_DELETE:
        if (!FReadOnly)
        {
            // With nothing selected the next character is selected first, so both cases delete
            // through ClearSelection.
            if (FSelLength == 0 && FSelStart < Length)
                SetSelection(FSelStart, FSelStart + 1);
            ClearSelection();
        }
        Key = 0;
        break;
    default:
        break;
    }
}

void TCustomEdit::KeyPress(char& Key)
{
    TCustomControl::KeyPress(Key);
    if (Key == 0)
        return;
    const unsigned char C = static_cast<unsigned char>(Key);
    if (C == 8)
    {
        if (!FReadOnly)
        {
            if (FSelLength == 0 && FSelStart > 0)
                SetSelection(FSelStart, FSelStart - 1);
            ClearSelection();
        }
        Key = 0;
        return;
    }
    if (C < 32 || C == 127)
        return;
    if (FReadOnly)
    {
        Key = 0;
        return;
    }
    // Selected characters do not count, since typing replaces them: with a limit of 5, a full text
    // and 2 selected, 3 is below 5 and the key is accepted. SetSelText does not apply the limit.
    if (FMaxLength > 0 && TextLength() - FSelLength >= FMaxLength)
    {
        Key = 0;
        return;
    }
    ReplaceSelection(String(1, Key));
    Key = 0;
}

TRect TCustomEdit::TextArea() const
{
    return TRect(4, 2, std::max(4, Width() - 4), std::max(2, Height() - 2));
}

String TCustomEdit::DisplayText() const
{
    // One mask character for each character of the text keeps the positions the same in both.
    if (FPasswordChar)
        return String(static_cast<size_t>(TextLength()), FPasswordChar);
    return EditingText();
}

int TCustomEdit::XOfChar(int Index)
{
    const String T = DisplayText();
    TCanvas* C = Canvas();
    // This also runs outside painting, when the canvas may hold another font, so it is set before
    // measuring.
    C->Font()->Assign(Font());
    return TextArea().left - FScroll + C->TextWidth(T.substr(0, Utf8Offset(T, Index)));
}

int TCustomEdit::CharAtX(int X)
{
    // Picks the nearest gap between characters, the earlier one on a tie. With gaps at 4, 12 and
    // 20, X = 9 is 5, 3 and 11 away and gives 1.
    const int Length = TextLength();
    int Best = 0;
    int BestDistance = std::abs(XOfChar(0) - X);
    for (int I = 1; I <= Length; ++I)
    {
        const int D = std::abs(XOfChar(I) - X);
        if (D < BestDistance)
        {
            Best = I;
            BestDistance = D;
        }
    }
    return Best;
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        if (CanFocus() && !Focused())
        {
            // Taking focus would make DoEnter select everything, and a Shift-click would then
            // extend from that selection. The setting is switched off just for the call.
            const bool Auto = FAutoSelect;
            FAutoSelect = false;
            SetFocus();
            FAutoSelect = Auto;
        }
        const int Pos = CharAtX(X);
        if (Shift.Contains(ssShift))
            SetSelection(FCaret == FSelStart ? FSelStart + FSelLength : FSelStart, Pos);
        else
            SetSelection(Pos, Pos);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y)
{
    // Dragging moves the caret end while the anchor set by the press stays.
    if (MouseCapture() && Shift.Contains(ssLeft))
        SetSelection(FCaret == FSelStart ? FSelStart + FSelLength : FSelStart, CharAtX(X));
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomEdit::PaintBackground(TCanvas* Canvas, TRect Rect)
{
    vcl_stdctrls::DrawSunkenBox(Canvas, Rect, Enabled() ? Color() : clBtnFace);
}

TColor TCustomEdit::EditTextColor() const
{
    return vcl_stdctrls::TextColor(this);
}

void TCustomEdit::Paint()
{
    TCanvas* C = Canvas();
    PaintBackground(C, ClientRect());
    const TRect Area = TextArea();
    C->Font()->Assign(Font());
    const String T = DisplayText();
    // Keep the caret in view.
    const int CaretX = C->TextWidth(T.substr(0, Utf8Offset(T, FCaret)));
    // The caret stays on the last column inside the area: with a width of 100 and the caret at
    // 150, FScroll becomes 51 and the caret shows at 99.
    if (CaretX - FScroll > Area.Width() - 1)
        FScroll = CaretX - Area.Width() + 1;
    if (CaretX < FScroll)
        FScroll = CaretX;
    const int TextHeight = C->TextHeight(T.empty() ? String(" ") : T);
    const int Y = Area.top + (Area.Height() - TextHeight) / 2;
    const int X = Area.left - FScroll;
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(EditTextColor());
    C->TextRect(Area, X, Y, T);
    if (FSelLength > 0 && Focused())
    {
        const size_t From = Utf8Offset(T, FSelStart);
        const size_t To = Utf8Offset(T, FSelStart + FSelLength);
        const int X1 = X + C->TextWidth(T.substr(0, From));
        const String Sel = T.substr(From, To - From);
        TRect SelR(X1, Y, X1 + C->TextWidth(Sel), Y + TextHeight);
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clHighlight);
        C->Font()->SetColor(clHighlightText);
        // The rectangle is cut to the text area but the text still starts at X1, so a partly
        // scrolled selection stays aligned with the text beneath.
        C->TextRect(TRect(std::max(SelR.left, Area.left), SelR.top, std::min(SelR.right, Area.right), SelR.bottom), X1,
                    Y, Sel);
    }
    if (Focused())
    {
        C->Pen()->SetColor(clWindowText);
        C->Pen()->SetWidth(1);
        C->MoveTo(X + CaretX, Y);
        C->LineTo(X + CaretX, Y + TextHeight);
    }
}
