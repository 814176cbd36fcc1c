#pragma once
// The small modal message of the dialogs this library draws itself: a few lines of text (lines
// wider than 560 pixels wrap at blanks) and either an OK button or Yes and No (Enter answers with
// the first button, Escape with the last).

#include "vcl/TForm.h"

class TDialogMessageForm : public TForm
{
public:
    // With Question, Yes (mrYes) and No (mrNo); otherwise OK (mrOk).
    TDialogMessageForm(TComponent* AOwner, const String& Title, const String& Text, bool Question);

    // Shows the message modally and returns the answer.
    static TModalResult Ask(const String& Title, const String& Text, bool Question);

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    bool FQuestion;
};
