#pragma once
// One page of a page control: a container shown while it is the active page. TabVisible false
// takes its tab away (and the page cannot be active then).

#include "vcl/TCustomControl.h"

class TPageControl;

class TTabSheet : public TCustomControl
{
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* Value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    // Position among the page control's pages (-1 without one).
    int PageIndex() const;

protected:
    void CMTextChanged(TMessage& Message) override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
};
