#pragma once
// A small single-line text box for editing a text in place: a list view's item caption, and the
// name boxes of the file and folder dialogs. Typing replaces the selection; Left, Right, Home,
// End, Backspace and Delete move and erase (Shift extends the selection). Enter reports
// OnAccept, Escape OnCancel; losing the focus also accepts.

#include "vcl/TCustomControl.h"

class TInPlaceTextEdit : public TCustomControl
{
public:
    explicit TInPlaceTextEdit(TComponent* AOwner);

    const String& EditText() const { return FEditText; }
    void SetEditText(const String& Value);
    void SelectAll();
    int SelStart() const { return FSelStart; }
    int SelLength() const { return FSelLength; }
    // Whether losing the focus accepts the text (in place) or keeps it (dialog boxes).
    void SetAcceptOnExit(bool Value) { FAcceptOnExit = Value; }

    TNotifyEvent OnAccept;
    TNotifyEvent OnCancel;
    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void WMKeyDown(TMessage& Message) override;
    void WMChar(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void MoveCaret(int To, bool Extend);
    void ReplaceSelection(const String& Text);
    int CharStartBefore(int Pos) const;
    int CharStartAfter(int Pos) const;

    String FEditText;
    int FCaret = 0;
    int FAnchor = 0;
    int FSelStart = 0;
    int FSelLength = 0;
    bool FAcceptOnExit = true;
};
