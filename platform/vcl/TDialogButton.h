#pragma once
// The push button of the dialogs this library draws itself (folder browser): a caption, a
// modal result that closes the dialog, Enter as the default button and Escape as the cancel
// button.

#include "vcl/TCustomControl.h"

class TDialogButton : public TCustomControl
{
public:
    explicit TDialogButton(TComponent* AOwner);

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    void Click() override;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void WMKeyDown(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;

private:
    TModalResult FModalResult = mrNone;
};
