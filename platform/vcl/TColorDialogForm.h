#pragma once
// The window of the colour dialog: a grid of basic colours, a sample of the colour chosen, its
// red, green and blue parts as numbers (0..255) to type, OK and Cancel. A click on a grid cell
// chooses its colour; typing a part changes the colour.

#include "vcl/TForm.h"

class TEdit;
class TPanel;
class TColorDialogPalette;

class TColorDialogForm : public TForm
{
public:
    TColorDialogForm(TComponent* AOwner, TColor Initial);

    TColor Chosen() const { return FChosen; }
    void Choose(TColor Value);

    TColorDialogPalette* Palette() const { return FPalette; }
    TEdit* PartEdit(int Part) const { return FParts[Part]; }

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    void PartChange(TObject* Sender);
    void PaletteChange(TObject* Sender);

    TColor FChosen;
    TColorDialogPalette* FPalette = nullptr;
    TPanel* FSample = nullptr;
    TEdit* FParts[3] = {};
    bool FUpdating = false;
};
