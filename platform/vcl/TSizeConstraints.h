/*
 * Holds four size limits and clamps a width and height to them. The setters share one routine that
 * stores a limit and reports real changes; clamping only reads the limits.
 */
#pragma once
// The smallest and largest size a control may take (0: no limit).

#include "vcl/Closure.h"
#include "vcl/TPersistent.h"

class TSizeConstraints : public TPersistent
{
public:
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value) { Change(FMinWidth, Value); }
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int Value) { Change(FMinHeight, Value); }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value) { Change(FMaxWidth, Value); }
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int Value) { Change(FMaxHeight, Value); }

    // Clamps a size to the limits.
    void Apply(int& Width, int& Height) const
    {
        // The minimum is tested last and wins a conflict: with maximum 50 and minimum 80, a width
        // of 100 becomes 50, then 80.
        if (FMaxWidth > 0 && Width > FMaxWidth)
            Width = FMaxWidth;
        if (FMinWidth > 0 && Width < FMinWidth)
            Width = FMinWidth;
        if (FMaxHeight > 0 && Height > FMaxHeight)
            Height = FMaxHeight;
        if (FMinHeight > 0 && Height < FMinHeight)
            Height = FMinHeight;
    }

    TNotifyEvent OnChange;

private:
    // Field is the limit to update in place. A negative Value counts as 0, and an unchanged limit
    // fires no OnChange.
    void Change(int& Field, int Value)
    {
        if (Value < 0)
            Value = 0;
        if (Field == Value)
            return;
        Field = Value;
        if (OnChange)
            OnChange(this);
    }
    int FMinWidth = 0;
    int FMinHeight = 0;
    int FMaxWidth = 0;
    int FMaxHeight = 0;
};
