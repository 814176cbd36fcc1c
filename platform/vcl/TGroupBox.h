#pragma once
// A captioned frame that holds other controls; its children are laid out inside the frame.

#include "vcl/TCustomControl.h"

class TGroupBox : public TCustomControl
{
public:
    explicit TGroupBox(TComponent* AOwner);

protected:
    void Paint() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;

private:
    int CaptionHeight() const;
};
