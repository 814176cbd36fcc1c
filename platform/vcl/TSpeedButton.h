#pragma once

// A window-less button with an optional glyph beside its caption. Speed buttons of one parent
// with the same GroupIndex (> 0) act as a group: one is Down at a time, and with AllowAllUp the
// down one can be clicked up again. GroupIndex 0 makes a plain push button.

#include "vcl/ButtonGroup.h"
#include "vcl/StdCtrlsTypes.h"
#include "vcl/TGraphicControl.h"

#include <memory>

class TBitmap;

class TSpeedButton : public TGraphicControl
{
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    int GroupIndex() const { return FGroup.GroupIndex; }
    void SetGroupIndex(int Value);
    bool Down() const { return FGroup.Down; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return FGroup.AllowAllUp; }
    void SetAllowAllUp(bool Value);
    // Group index, down state and AllowAllUp, shared with the group functions.
    vcl::TButtonGroupState& GroupState() { return FGroup; }
    // Pixels between glyph and caption (-1: caption centred in the remaining space).
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    // Pixels between the edge and the glyph (-1: glyph and caption centred together).
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);

    void Click() override;
    // Where the glyph and the caption are drawn (client coordinates), for the current size.
    void CalcLayout(TRect& GlyphRect, TRect& TextRect);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMMouseEnter(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

private:
    void GlyphChanged(TObject* Sender);

    std::unique_ptr<TBitmap> FGlyph;
    bool FFlat = false;
    vcl::TButtonGroupState FGroup;
    int FSpacing = 4;
    int FMargin = -1;
    TButtonLayout FLayout = blGlyphLeft;
    bool FPressed = false;
    bool FMouseInControl = false;
};
