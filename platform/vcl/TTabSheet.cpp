/*
 * Keeps a page and its page control in step: a move to another control, a hidden tab or a new
 * caption is recorded here first and then passed on to the control.
 */
#include "vcl/TTabSheet.h"

#include "vcl/TPageControl.h"

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle(
        TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csOpaque});
    SetParentColor(true);
    SetVisible(false);
}

TTabSheet::~TTabSheet()
{
    SetPageControl(nullptr);
}

void TTabSheet::SetPageControl(TPageControl* Value)
{
    if (FPageControl == Value)
        return;
    // The old control lets go of the page while FPageControl still points to it, before the new
    // one lists it.
    if (FPageControl)
        FPageControl->RemovePage(this);
    FPageControl = Value;
    if (Value)
        Value->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool Value)
{
    if (FTabVisible == Value)
        return;
    FTabVisible = Value;
    if (FPageControl)
        FPageControl->PageTabChanged(this);
}

int TTabSheet::PageIndex() const
{
    return FPageControl ? FPageControl->IndexOfPage(this) : -1;
}

void TTabSheet::CMTextChanged(TMessage& Message)
{
    TCustomControl::CMTextChanged(Message);
    if (FPageControl)
        FPageControl->Invalidate();
}
