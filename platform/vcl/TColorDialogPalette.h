#pragma once
// The grid of basic colours of the colour dialog; a click on a cell chooses its colour and
// raises OnChange. The chosen colour's cell is framed.

#include "vcl/TCustomControl.h"

class TColorDialogPalette : public TCustomControl
{
public:
    explicit TColorDialogPalette(TComponent* AOwner);

    TColor Selected() const { return FSelected; }
    void SetSelected(TColor Value);

    static constexpr int Columns = 8;
    static constexpr int Rows = 6;
    static constexpr int CellWidth = 24;
    static constexpr int CellHeight = 20;
    // The colour of a cell and its client rectangle.
    static TColor CellColor(int Index);
    static TRect CellRect(int Index);

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TColor FSelected = clBlack;
};
