#pragma once
// A control without a window of its own: it paints on its parent's window in the parent's
// WM_PAINT, through Canvas, in Paint.

#include "vcl/TControl.h"

class TControlCanvas;
class TCanvas;

class TGraphicControl : public TControl
{
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    TCanvas* Canvas() const;

protected:
    virtual void Paint() {}
    void Dispatch(TMessage& Message) override;
    virtual void WMPaint(TMessage& Message);

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};
