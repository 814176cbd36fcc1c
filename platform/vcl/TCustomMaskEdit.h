#pragma once
// An edit whose text follows an edit mask (see EditMask): the window shows EditText, with the
// literals in place and the blank character where nothing is typed; Text is that text with
// blanks as spaces (and without literals unless the mask saves them). Typing overwrites the
// selected character, skips literals and refuses characters the position does not take; the
// caret always selects the one character the next key replaces. Without a mask it is a plain
// edit.

#include "vcl/EditMask.h"
#include "vcl/TCustomEdit.h"

class TCustomMaskEdit : public TCustomEdit
{
public:
    explicit TCustomMaskEdit(TComponent* AOwner);

    const String& EditMask() const { return FEditMask; }
    void SetEditMask(const String& Value);
    bool IsMasked() const { return !FMask.Empty(); }
    String EditText() const { return EditingText(); }
    void SetEditText(const String& Value);

protected:
    String GetText() const override;
    void SetTextInternal(const String& Value) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoEnter() override;
    // Puts the caret before Pos with the character there selected.
    void SetCursor(int Pos);
    // Writes the blank character over the data positions of [From, To).
    void BlankRange(int From, int To);

private:
    String FEditMask;
    vcl_stdctrls::EditMask FMask;
};
