#pragma once
// Placing the controls of the device dialogs: each control named, on its parent, at its place
// and, when it is a skinned control, on the program's form skin.

#include "core/DataModule.h"
#include "vcl/TWinControl.h"

namespace devices
{
template <class TControlType>
TControlType* PlaceControl(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                           int Height)
{
    auto* Control = new TControlType(Owner);
    Control->SetName(Name);
    if constexpr (requires { Control->SetSkinData(nullptr); })
        Control->SetSkinData(AppDataModule ? AppDataModule->FormSkinData : nullptr);
    Control->SetParent(Parent);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}
} // namespace devices
