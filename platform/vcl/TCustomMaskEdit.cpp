/*
 * Edits text through a mask, holding one character for each mask position, literals and blanks
 * included. GetText and SetTextInternal convert between that editing text and the plain text by
 * way of FMask. KeyDown moves the caret and deletes, KeyPress writes characters, and BlankRange
 * and SetCursor serve both. Without a mask, text and keys go to TCustomEdit's own handling.
 */
#include "vcl/TCustomMaskEdit.h"

#include "win/Input.h"

#include <algorithm>

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const String& Value)
{
    // Read before FMask is replaced, because GetText decodes the editing text through the current
    // mask.
    const String OldText = Text();
    FEditMask = Value;
    FMask = vcl_stdctrls::EditMask(Value);
    if (IsMasked())
    {
        SetMaxLength(FMask.Length());
        SetEditingText(FMask.EditTextOf(OldText));
    }
    SetSelStart(0);
}

void TCustomMaskEdit::SetEditText(const String& Value)
{
    if (!IsMasked())
    {
        SetEditingText(Value);
        return;
    }
    // Whatever is set is fitted to the mask's length, literals kept in their places.
    String Fitted = FMask.EmptyText();
    // Characters are matched by position: one that falls on a literal is dropped, surplus ones are
    // cut, and missing ones stay as in EmptyText.
    for (int I = 0; I < FMask.Length() && I < static_cast<int>(Value.size()); ++I)
        if (!FMask.IsLiteral(I))
            Fitted[static_cast<size_t>(I)] = Value[static_cast<size_t>(I)];
    SetEditingText(Fitted);
}

String TCustomMaskEdit::GetText() const
{
    const String Raw = EditingText();
    return IsMasked() ? FMask.TextOf(Raw) : Raw;
}

void TCustomMaskEdit::SetTextInternal(const String& Value)
{
    TCustomEdit::SetTextInternal(IsMasked() ? FMask.EditTextOf(Value) : Value);
}

// Selects the character at Pos, or nothing at the end. A selection of length 1 is thus the normal
// caret, which is why the key handlers test for more than 1.
void TCustomMaskEdit::SetCursor(int Pos)
{
    Pos = std::clamp(Pos, 0, FMask.Length());
    SetSelection(Pos, Pos < FMask.Length() ? Pos + 1 : Pos);
}

void TCustomMaskEdit::BlankRange(int From, int To)
{
    String T = EditingText();
    for (int I = std::max(0, From); I < To && I < static_cast<int>(T.size()); ++I)
        if (!FMask.IsLiteral(I))
            T[static_cast<size_t>(I)] = FMask.Blank();
    SetEditingText(T);
}

void TCustomMaskEdit::DoEnter()
{
    TCustomEdit::DoEnter();
    if (IsMasked() && !AutoSelect())
        SetCursor(FMask.NextData(0));
}

void TCustomMaskEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomEdit::MouseDown(Button, Shift, X, Y);
    if (IsMasked() && Button == mbLeft && !Shift.Contains(ssShift))
        SetCursor(SelStart());
}

void TCustomMaskEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    if (!IsMasked())
    {
        TCustomEdit::KeyDown(Key, Shift);
        return;
    }
    TCustomControl::KeyDown(Key, Shift);
    const int Start = SelStart();
    const int Stop = Start + SelLength();
    switch (Key)
    {
    case VK_LEFT:
    {
        const int Pos = FMask.PrevData(Start - 1);
        if (Shift.Contains(ssShift))
            SetSelection(Stop, std::max(0, Start - 1));
        else
            SetCursor(Pos < 0 ? FMask.NextData(0) : Pos);
        Key = 0;
        break;
    }
    case VK_RIGHT:
        if (Shift.Contains(ssShift))
            SetSelection(Start, std::min(FMask.Length(), Stop + 1));
        else
            SetCursor(std::min(FMask.NextData(SelLength() > 1 ? Stop : Start + 1), FMask.Length()));
        Key = 0;
        break;
    case VK_HOME:
        SetCursor(FMask.NextData(0));
        Key = 0;
        break;
    case VK_END:
        SetCursor(FMask.Length());
        Key = 0;
        break;
    case VK_DELETE:
        if (!ReadOnly())
        {
            // Blanks in place, so later characters don't move up; with nothing selected, the range
            // still covers one position.
            BlankRange(Start, std::max(Stop, Start + 1));
            SetSelection(Start, Stop);
        }
        Key = 0;
        break;
    default:
        break;
    }
}

void TCustomMaskEdit::KeyPress(char& Key)
{
    if (!IsMasked())
    {
        TCustomEdit::KeyPress(Key);
        return;
    }
    TCustomControl::KeyPress(Key);
    const unsigned char C = static_cast<unsigned char>(Key);
    if (Key == 0 || (C < 32 && C != 8))
        return;
    const int Start = SelStart();
    const int Stop = Start + SelLength();
    // Cleared before the checks below, so a refused character is consumed too.
    Key = 0;
    if (ReadOnly())
        return;
    if (C == 8)
    {
        if (Stop - Start > 1)
        {
            BlankRange(Start, Stop);
            SetCursor(Start);
            return;
        }
        const int Pos = FMask.PrevData(Start - 1);
        if (Pos < 0)
            return;
        BlankRange(Pos, Pos + 1);
        SetCursor(Pos);
        return;
    }
    // Accepts is asked before the selection is blanked, so a refused key leaves the text as it
    // was.
    const int Pos = FMask.NextData(Start);
    if (Pos >= FMask.Length() || !FMask.Accepts(Pos, static_cast<char>(C)))
        return;
    if (Stop - Start > 1)
        BlankRange(Start, Stop);
    // Read after BlankRange, or the selected characters would come back.
    String T = EditingText();
    T[static_cast<size_t>(Pos)] = static_cast<char>(C);
    SetEditingText(T);
    SetCursor(FMask.NextData(Pos + 1));
}
