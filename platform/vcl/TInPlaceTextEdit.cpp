/*
 * A single-line UTF-8 text editor whose positions are byte offsets into FEditText. Key, character
 * and mouse handlers turn input into a caret move through MoveCaret or an edit through
 * ReplaceSelection, which itself ends in MoveCaret. FCaret is the moving end of the selection and
 * FAnchor the fixed end; FSelStart and FSelLength are derived from the two and must stay in step
 * with them, because Paint and ReplaceSelection cut the string by them.
 */
#include "vcl/TInPlaceTextEdit.h"

#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "win/Input.h"

#include <algorithm>

TInPlaceTextEdit::TInPlaceTextEdit(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetTabStop(true);
    SetColor(clWindow);
    SetCursor(crIBeam);
}

// OnChange does not fire here, only for edits that go through ReplaceSelection.
void TInPlaceTextEdit::SetEditText(const String& Value)
{
    FEditText = Value;
    FCaret = FAnchor = static_cast<int>(FEditText.size());
    FSelStart = FCaret;
    FSelLength = 0;
    Invalidate();
}

void TInPlaceTextEdit::SelectAll()
{
    FAnchor = 0;
    MoveCaret(static_cast<int>(FEditText.size()), true);
}

// UTF-8: a character starts at every byte that is not a continuation byte.
int TInPlaceTextEdit::CharStartBefore(int Pos) const
{
    // In "aé" (bytes 61 C3 A9), going back from 3 skips the continuation byte at 2 and stops at 1,
    // where é starts.
    if (Pos <= 0)
        return 0;
    --Pos;
    while (Pos > 0 && (static_cast<unsigned char>(FEditText[static_cast<size_t>(Pos)]) & 0xC0) == 0x80)
        --Pos;
    return Pos;
}

int TInPlaceTextEdit::CharStartAfter(int Pos) const
{
    const int Size = static_cast<int>(FEditText.size());
    // The text size is a valid result: it is the caret position behind the last character.
    if (Pos >= Size)
        return Size;
    ++Pos;
    while (Pos < Size && (static_cast<unsigned char>(FEditText[static_cast<size_t>(Pos)]) & 0xC0) == 0x80)
        ++Pos;
    return Pos;
}

// Without Extend the anchor follows the caret and the selection is empty. With the anchor at 5, an
// extending move to 2 gives FSelStart 2 and FSelLength 3. The position is clamped to the text but
// not moved to a character start, so callers must pass a character boundary.
void TInPlaceTextEdit::MoveCaret(int To, bool Extend)
{
    FCaret = std::clamp(To, 0, static_cast<int>(FEditText.size()));
    if (!Extend)
        FAnchor = FCaret;
    FSelStart = std::min(FCaret, FAnchor);
    FSelLength = std::abs(FCaret - FAnchor);
    Invalidate();
}

void TInPlaceTextEdit::ReplaceSelection(const String& Text)
{
    FEditText.replace(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength), Text);
    // The new caret position has to be worked out before MoveCaret recomputes FSelStart. Replacing
    // "ell" in "hello" with "a" gives "hao" and the caret at 1 + 1 = 2.
    FAnchor = FSelStart + static_cast<int>(Text.size());
    MoveCaret(FAnchor, false);
    // Fired last, so that a handler sees the final text and caret.
    if (OnChange)
        OnChange(this);
}

void TInPlaceTextEdit::Dispatch(TMessage& Message)
{
    // Claims the keys that a form would otherwise use for its default and cancel buttons or for
    // moving the focus. Tab is not among them, so it still leaves the box.
    if (Message.Msg == CM_WANTSPECIALKEY)
    {
        const WPARAM Key = Message.WParam;
        Message.Result = (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_HOME ||
                          Key == VK_END)
                             ? 1
                             : 0;
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TInPlaceTextEdit::WMKeyDown(TMessage& Message)
{
    if (DoKeyDown(Message))
        return;
    // GetKeyState returns a negative value while the key is down.
    const bool Shift = GetKeyState(VK_SHIFT) < 0;
    switch (Message.WParam)
    {
    case VK_RETURN:
        if (OnAccept)
            OnAccept(this);
        break;
    case VK_ESCAPE:
        if (OnCancel)
            OnCancel(this);
        break;
    case VK_LEFT:
        MoveCaret(CharStartBefore(FCaret), Shift);
        break;
    case VK_RIGHT:
        MoveCaret(CharStartAfter(FCaret), Shift);
        break;
    case VK_HOME:
        MoveCaret(0, Shift);
        break;
    case VK_END:
        MoveCaret(static_cast<int>(FEditText.size()), Shift);
        break;
    case VK_BACK:
        // With nothing selected, the character before the caret is selected first, so that one
        // erase path serves both cases. At the start of the text that selection stays empty.
        if (FSelLength == 0)
            FAnchor = CharStartBefore(FCaret), MoveCaret(FCaret, true);
        ReplaceSelection(String());
        break;
    case VK_DELETE:
        if (FSelLength == 0)
            FAnchor = CharStartAfter(FCaret), MoveCaret(FCaret, true);
        ReplaceSelection(String());
        break;
    default:
        DefaultHandler(Message);
        break;
    }
}

void TInPlaceTextEdit::WMChar(TMessage& Message)
{
    if (DoKeyPress(Message))
        return;
    const auto Code = static_cast<unsigned>(Message.WParam);
    // Backspace, Enter and Escape also arrive as the characters 0x08, 0x0D and 0x1B; WMKeyDown has
    // dealt with them, so control characters must not get into the text.
    if (Code < 0x20 || Code == 0x7F)
        return;
    String Text;
    // Encodes the character as one, two or three UTF-8 bytes: é (0xE9) becomes C3 A9, and €
    // (0x20AC) becomes E2 82 AC.
    if (Code < 0x80)
        Text.push_back(static_cast<char>(Code));
    else if (Code < 0x800)
    {
        Text.push_back(static_cast<char>(0xC0 | (Code >> 6)));
        Text.push_back(static_cast<char>(0x80 | (Code & 0x3F)));
    }
    else
    {
        Text.push_back(static_cast<char>(0xE0 | ((Code >> 12) & 0x0F)));
        Text.push_back(static_cast<char>(0x80 | ((Code >> 6) & 0x3F)));
        Text.push_back(static_cast<char>(0x80 | (Code & 0x3F)));
    }
    ReplaceSelection(Text);
}

void TInPlaceTextEdit::WMSetFocus(TMessage& Message)
{
    TCustomControl::WMSetFocus(Message);
    // Paint shows the caret and the highlight colours only with the focus, so gaining or losing it
    // needs a repaint.
    Invalidate();
}

void TInPlaceTextEdit::WMKillFocus(TMessage& Message)
{
    TCustomControl::WMKillFocus(Message);
    Invalidate();
    // A box that is already hidden when it loses the focus does not accept its text.
    if (FAcceptOnExit && Visible() && OnAccept)
        OnAccept(this);
}

void TInPlaceTextEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (CanFocus() && !Focused())
        SetFocus();
    if (Button == mbLeft)
    {
        // The caret goes to the character boundary nearest to the click.
        Canvas()->Font()->Assign(Font());
        // Starts with position 0, whose x is 3 as in Paint. With characters 8 wide, a click at x =
        // 16 is 13, 5 and 3 away from the first three boundaries, so the caret goes behind the
        // second character. On a tie the left boundary wins.
        int Best = 0;
        int BestDistance = std::abs(X - 3);
        for (int Pos = CharStartAfter(0); Pos <= static_cast<int>(FEditText.size()) && Pos > 0;)
        {
            const int Distance = std::abs(X - 3 - Canvas()->TextWidth(FEditText.substr(0, static_cast<size_t>(Pos))));
            if (Distance < BestDistance)
                Best = Pos, BestDistance = Distance;
            // CharStartAfter returns the size again at the end of the text, so without this break
            // the loop would not end.
            if (Pos == static_cast<int>(FEditText.size()))
                break;
            Pos = CharStartAfter(Pos);
        }
        MoveCaret(Best, Shift.Contains(ssShift));
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TInPlaceTextEdit::Paint()
{
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    C->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(R);
    C->Pen()->SetColor(clWindowFrame);
    // A clear brush makes Rectangle draw just the frame and keeps the text from painting a
    // background.
    C->Brush()->SetStyle(bsClear);
    C->Rectangle(R);
    C->Font()->Assign(Font());
    C->Font()->SetColor(Enabled() ? clWindowText : clGrayText);
    // Measuring a fixed sample keeps the line height the same for every text, also for an empty
    // one.
    const int TextH = C->TextHeight("Hg");
    const int Y = (R.Height() - TextH) / 2;
    const int X = 3;
    const String Before = FEditText.substr(0, static_cast<size_t>(FSelStart));
    const String Sel = FEditText.substr(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength));
    const String After = FEditText.substr(static_cast<size_t>(FSelStart + FSelLength));
    C->TextOut(X, Y, Before);
    int SelX = X + C->TextWidth(Before);
    if (!Sel.empty())
    {
        const bool Shown = Focused();
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Shown ? clHighlight : clBtnFace);
        C->FillRect(TRect(SelX, Y, SelX + C->TextWidth(Sel), Y + TextH));
        C->Brush()->SetStyle(bsClear);
        C->Font()->SetColor(Shown ? clHighlightText : clWindowText);
        C->TextOut(SelX, Y, Sel);
        C->Font()->SetColor(clWindowText);
    }
    C->TextOut(SelX + C->TextWidth(Sel), Y, After);
    if (Focused())
    {
        const int CaretX = X + C->TextWidth(FEditText.substr(0, static_cast<size_t>(FCaret)));
        C->Pen()->SetColor(clWindowText);
        C->MoveTo(CaretX, Y);
        C->LineTo(CaretX, Y + TextH);
    }
}
