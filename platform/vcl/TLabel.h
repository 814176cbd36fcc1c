#pragma once
// A line (or, word-wrapped, lines) of text on its parent's background. With AutoSize the label
// takes the size of its text; the text is aligned within the label's width and laid out
// vertically by Layout, and cut with an ellipsis when EllipsisPosition says so.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TGraphicControl.h"

class TLabel : public TGraphicControl
{
public:
    explicit TLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    // Without Transparent the label fills its rectangle with Color first.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
    void SetEllipsisPosition(TEllipsisPosition Value);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void Paint() override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    // The format flags the text is drawn and measured with.
    TTextFormat TextFormat() const;
    void AdjustBounds();

private:
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FWordWrap = false;
    TTextLayout FLayout = tlTop;
    bool FTransparent = false;
    TEllipsisPosition FEllipsisPosition = epNone;
    bool FAdjusting = false;
};
