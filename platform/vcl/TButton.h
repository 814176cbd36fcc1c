#pragma once
// A push button. Clicking it sets its ModalResult on the form (a modal form closes on a result
// other than mrNone); Enter clicks the Default button (unless another button has the focus) and
// Escape the Cancel button.

#include "vcl/TButtonControl.h"

class TButton : public TButtonControl
{
public:
    explicit TButton(TComponent* AOwner);

    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

    void Click() override;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    virtual void CMDialogKey(TMessage& Message);
    // The button Enter clicks now: this one when focused, the default one when no button is.
    bool IsActive() const;

private:
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
    bool FPressed = false;
};
