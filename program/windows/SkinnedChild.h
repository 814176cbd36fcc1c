#pragma once
// Places a named skinned control of a window: owned by the window and shown on it, drawn from the
// record SkinName of the skin.

#include "skin/TspSkinData.h"
#include "vcl/TForm.h"

template <class TSkinned>
TSkinned* NewSkinnedChild(TForm* Owner, TspSkinData* Skin, const char* Name, const char* SkinName, int Left, int Top,
                          int Width, int Height)
{
    auto* Control = new TSkinned(Owner);
    Control->SetName(Name);
    Control->SetParent(Owner);
    Control->SetSkinDataName(SkinName);
    Control->SetSkinData(Skin);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}
