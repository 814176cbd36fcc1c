#pragma once
// A drawn frame or line in the 3-D look: a box, a frame, or one of its four edges.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TGraphicControl.h"

class TBevel : public TGraphicControl
{
public:
    explicit TBevel(TComponent* AOwner);

    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle Value);

protected:
    void Paint() override;
    // The colours of the upper-left (Dark for a lowered bevel) and lower-right lines.
    virtual void GetBevelColors(TColor& Dark, TColor& Light) const;

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};
