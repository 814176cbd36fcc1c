#pragma once
// A windowed control that paints itself through Canvas in Paint.

#include "vcl/TWinControl.h"

class TControlCanvas;
class TCanvas;

class TCustomControl : public TWinControl
{
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    TCanvas* Canvas() const;

protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};
