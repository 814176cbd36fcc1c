/*
 * Draws and runs a push button that can end a modal form. Mouse and keyboard activation meet in
 * Click, which hands FModalResult to the parent form. Dispatch claims Enter for the focused
 * button, so that the key reaches WMKeyDown.
 */
#include "vcl/TDialogButton.h"

#include "vcl/TCanvas.h"
#include "vcl/TCustomForm.h"
#include "vcl/TFont.h"
#include "win/Input.h"

TDialogButton::TDialogButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetTabStop(true);
    SetColor(clBtnFace);
    SetBounds(0, 0, 75, 25);
}

void TDialogButton::Click()
{
    if (!Enabled())
        return;
    TCustomControl::Click();
    // Read after the inherited Click, so a handler run there can still change the result; mrNone
    // leaves the form open.
    if (FModalResult != mrNone)
        if (TCustomForm* Form = GetParentForm())
            Form->SetModalResult(FModalResult);
}

void TDialogButton::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_WANTSPECIALKEY)
    {
        // Only Enter is claimed; other special keys, Escape among them, stay with the form.
        Message.Result = Message.WParam == VK_RETURN ? 1 : 0;
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TDialogButton::WMKeyDown(TMessage& Message)
{
    // A true result means the key has been dealt with, so it must not click as well.
    if (DoKeyDown(Message))
        return;
    if (Message.WParam == VK_SPACE || Message.WParam == VK_RETURN)
        Click();
    else
        DefaultHandler(Message);
}

void TDialogButton::CMEnabledChanged(TMessage& Message)
{
    TCustomControl::CMEnabledChanged(Message);
    Invalidate();
}

void TDialogButton::Paint()
{
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(R);
    C->Pen()->SetColor(clBtnHighlight);
    C->MoveTo(R.left, R.bottom - 1);
    C->LineTo(R.left, R.top);
    C->LineTo(R.right - 1, R.top);
    // The pen goes on from the top right corner, so the dark right and bottom edges join the light
    // ones.
    C->Pen()->SetColor(cl3DDkShadow);
    C->LineTo(R.right - 1, R.bottom - 1);
    C->LineTo(R.left, R.bottom - 1);
    C->Font()->Assign(Font());
    C->Font()->SetColor(Enabled() ? clBtnText : clGrayText);
    C->Brush()->SetStyle(bsClear);
    TRect Text = R;
    C->TextRect(Text, Caption(), TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
    if (Focused())
    {
        TRect Focus(R.left + 3, R.top + 3, R.right - 3, R.bottom - 3);
        C->DrawFocusRect(Focus);
    }
}
