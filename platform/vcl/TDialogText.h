#pragma once
// A line of text in the dialogs this library draws itself (title, folder, status), cut with an
// ellipsis when it does not fit.

#include "vcl/TCustomControl.h"

class TDialogText : public TCustomControl
{
public:
    explicit TDialogText(TComponent* AOwner);

protected:
    void Paint() override;
    void CMTextChanged(TMessage& Message) override;
};
