#pragma once
// Options of a list view's icon view: whether the icons are arranged again whenever the view
// changes size.

#include "vcl/TPersistent.h"

#include <functional>

class TIconOptions : public TPersistent
{
public:
    explicit TIconOptions(std::function<void()> OnChanged) : FOnChanged(std::move(OnChanged)) {}

    bool AutoArrange() const { return FAutoArrange; }
    void SetAutoArrange(bool Value)
    {
        if (FAutoArrange == Value)
            return;
        FAutoArrange = Value;
        if (FOnChanged)
            FOnChanged();
    }

private:
    bool FAutoArrange = false;
    std::function<void()> FOnChanged;
};
