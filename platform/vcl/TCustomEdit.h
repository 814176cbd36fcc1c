#pragma once
// A single-line text editor: caret and selection (SelStart/SelLength count characters), typing,
// Backspace, Delete, Home, End and the arrows (with Shift to select), the mouse to place the
// caret and drag a selection, ReadOnly, MaxLength and PasswordChar. OnChange follows every change
// of the text, typed or set.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TCustomControl.h"

class TCustomEdit : public TCustomControl
{
public:
    explicit TCustomEdit(TComponent* AOwner);

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // The longest text typing can make, in characters (0: no limit).
    int MaxLength() const { return FMaxLength; }
    virtual void SetMaxLength(int Value);
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char Value);
    // Select the whole text when the edit gets the focus.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }

    int SelStart() const { return FSelStart; }
    virtual void SetSelStart(int Value);
    int SelLength() const { return FSelLength; }
    virtual void SetSelLength(int Value);
    String SelText() const;
    void SetSelText(const String& Value);
    void SelectAll();
    void ClearSelection();
    void Clear() { SetText(String()); }

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void CMTextChanged(TMessage& Message) override;
    void DoEnter() override;
    virtual void Change();

    // The text as shown (password characters for a password edit).
    virtual String DisplayText() const;
    // Character index nearest to a client X coordinate.
    int CharAtX(int X);
    // Client X of the caret before character Index.
    int XOfChar(int Index);
    // Sets the selection without clamping surprises: Anchor stays, Pos moves (Shift-selection).
    void SetSelection(int Anchor, int Pos);
    // Puts Value in place of the selection, as typing does (MaxLength and ReadOnly respected by
    // the callers), leaving the caret after it.
    void ReplaceSelection(const String& Value);
    int TextLength() const;
    // The text being edited as it stands in the window (a mask edit's edit text), and setting it
    // with the change notice but without any conversion.
    String EditingText() const { return TWinControl::GetText(); }
    void SetEditingText(const String& Value);
    // The inner rectangle the text is drawn in.
    virtual TRect TextArea() const;
    // Draws the box behind the text (a sunken frame filled with the edit's colour).
    virtual void PaintBackground(TCanvas* Canvas, TRect Rect);
    // The colour of the text.
    virtual TColor EditTextColor() const;

private:
    bool FReadOnly = false;
    int FMaxLength = 0;
    char FPasswordChar = 0;
    bool FAutoSelect = true;
    int FSelStart = 0;
    int FSelLength = 0;
    // The end of the selection the caret is at (SelStart or SelStart + SelLength).
    int FCaret = 0;
    int FScroll = 0;
};

namespace vcl_stdctrls
{
// Characters (code points) of a UTF-8 text and the byte offset of a character index.
int Utf8Length(const String& Text);
size_t Utf8Offset(const String& Text, int Index);
} // namespace vcl_stdctrls
