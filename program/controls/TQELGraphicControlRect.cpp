/*
 * Keeps a rectangle of whole numbers whose changes can be refused, altered and followed from
 * outside. SetSize, the RectF overload, Assign and AssignTo all end in the SetBounds that takes
 * four numbers, the one place that writes the fields, so the events and the limit at 0 hold for
 * each of them. It compares, asks OnCanChange, clamps, stores and then calls OnChange.
 */
#include "controls/TQELGraphicControlRect.h"

#include <algorithm>

void TQELGraphicControlRect::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    TRect Proposed(ALeft, ATop, ALeft + AWidth, ATop + AHeight);
    bool Allow = true;
    if (OnCanChange)
        OnCanChange(this, Proposed, Allow);
    if (!Allow)
        return;
    // Clamped after the handler, so its changes are held to the limit too. The width comes from
    // the unclamped edges: left -10 with width 50 gives right 40 and is stored as 0 and 50, moved
    // and not cut.
    FLeft = std::max(0, static_cast<int>(Proposed.left));
    FTop = std::max(0, static_cast<int>(Proposed.top));
    FWidth = std::max(0, static_cast<int>(Proposed.Width()));
    FHeight = std::max(0, static_cast<int>(Proposed.Height()));
    if (OnChange)
        OnChange(this);
}

void TQELGraphicControlRect::SetSize(int Index, int Value)
{
    switch (Index)
    {
    case 0:
        SetBounds(Value, FTop, FWidth, FHeight);
        break;
    case 1:
        SetBounds(FLeft, Value, FWidth, FHeight);
        break;
    case 2:
        SetBounds(FLeft, FTop, std::max(0, Value), FHeight);
        break;
    case 3:
        SetBounds(FLeft, FTop, FWidth, std::max(0, Value));
        break;
    default:
        break;
    }
}

void TQELGraphicControlRect::SetBounds(const Gdiplus::RectF& R)
{
    SetBounds(static_cast<int>(R.X), static_cast<int>(R.Y), static_cast<int>(R.Width), static_cast<int>(R.Height));
}

Gdiplus::RectF TQELGraphicControlRect::RectF() const
{
    return Gdiplus::RectF(static_cast<float>(FLeft), static_cast<float>(FTop), static_cast<float>(FWidth),
                          static_cast<float>(FHeight));
}

void TQELGraphicControlRect::Assign(TPersistent* Source)
{
    if (auto* Other = dynamic_cast<TQELGraphicControlRect*>(Source))
    {
        // One value at a time, so each one that differs asks OnCanChange and reports OnChange by
        // itself; AssignTo does it in one step.
        SetSize(0, Other->FLeft);
        SetSize(1, Other->FTop);
        SetSize(2, Other->FWidth);
        SetSize(3, Other->FHeight);
        return;
    }
    TPersistent::Assign(Source);
}

void TQELGraphicControlRect::AssignTo(TPersistent* Dest)
{
    if (auto* Other = dynamic_cast<TQELGraphicControlRect*>(Dest))
    {
        Other->SetBounds(FLeft, FTop, FWidth, FHeight);
        return;
    }
    TPersistent::AssignTo(Dest);
}
