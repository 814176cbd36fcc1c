#pragma once
// The dialog that asks for a colour, drawn by this library: Execute shows it with Color chosen
// and returns true, with Color set, when the user closes it with OK.

#include "vcl/GraphicsTypes.h"
#include "vcl/TComponent.h"

class TColorDialog : public TComponent
{
public:
    explicit TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

    virtual bool Execute();

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }

private:
    TColor FColor = clBlack;
};
