/*
 * Builds the colour dialog's window and keeps the palette, the sample and the three number fields
 * showing one colour. Choose sets them all from a given colour; PartChange goes the other way,
 * from typed numbers to the colour. FUpdating separates the two directions.
 */
#include "vcl/TColorDialogForm.h"

#include "vcl/SysUtilsConvert.h"
#include "vcl/TColorDialogPalette.h"
#include "vcl/TDialogButton.h"
#include "vcl/TDialogText.h"
#include "vcl/TEdit.h"
#include "vcl/TPanel.h"
#include "win/Input.h"

#include <algorithm>

namespace
{
int Part(TColor Color, int Index)
{
    // Red is the lowest byte: 0x0080FF gives 255 for index 0, 128 for index 1 and 0 for index 2.
    return (static_cast<int>(Color) >> (8 * Index)) & 0xFF;
}
} // namespace

TColorDialogForm::TColorDialogForm(TComponent* AOwner, TColor Initial) : TForm(AOwner), FChosen(Initial)
{
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poScreenCenter);
    SetCaption("Color");
    SetColor(clBtnFace);
    SetKeyPreview(true);
    FPalette = new TColorDialogPalette(this);
    FPalette->SetParent(this);
    FPalette->SetLeft(10);
    FPalette->SetTop(10);
    FPalette->OnChange = TNotifyEvent(this, &TColorDialogForm::PaletteChange);
    // The layout follows from the palette, which is 8 * 24 = 192 wide: Right is 10 + 192 + 12 =
    // 214 and the client width 314.
    const int Right = FPalette->Left() + FPalette->Width() + 12;
    SetClientWidth(Right + 100);
    SetClientHeight(FPalette->Top() + FPalette->Height() + 50);
    FSample = new TPanel(this);
    FSample->SetParent(this);
    FSample->SetBevelOuter(bvLowered);
    FSample->SetBounds(Right, 10, 90, 30);
    const char* const Names[3] = {"Red:", "Green:", "Blue:"};
    for (int I = 0; I < 3; ++I)
    {
        auto* Label = new TDialogText(this);
        Label->SetParent(this);
        Label->SetCaption(Names[I]);
        Label->SetBounds(Right, 52 + I * 28, 44, 18);
        FParts[I] = new TEdit(this);
        FParts[I]->SetParent(this);
        FParts[I]->SetBounds(Right + 46, 49 + I * 28, 44, 23);
        FParts[I]->SetMaxLength(3);
        FParts[I]->OnChange = TNotifyEvent(this, &TColorDialogForm::PartChange);
    }
    auto* Ok = new TDialogButton(this);
    Ok->SetParent(this);
    Ok->SetCaption("OK");
    Ok->SetModalResult(mrOk);
    Ok->SetBounds(ClientWidth() - 2 * 83, ClientHeight() - 33, 75, 25);
    auto* Cancel = new TDialogButton(this);
    Cancel->SetParent(this);
    Cancel->SetCaption("Cancel");
    Cancel->SetModalResult(mrCancel);
    Cancel->SetBounds(ClientWidth() - 83, ClientHeight() - 33, 75, 25);
    // Comes after the controls are created, because Choose writes to all of them. ColorToRGB first
    // turns a system colour into real red, green and blue parts.
    Choose(static_cast<TColor>(ColorToRGB(Initial)));
    SetActiveControl(Ok);
}

void TColorDialogForm::Choose(TColor Value)
{
    FChosen = Value;
    // Otherwise a field's OnChange could make PartChange mix a new part with old ones.
    FUpdating = true;
    for (int I = 0; I < 3; ++I)
        FParts[I]->SetText(IntToStr(Part(Value, I)));
    FUpdating = false;
    FPalette->SetSelected(Value);
    FSample->SetColor(Value);
}

void TColorDialogForm::PaletteChange(TObject* /*Sender*/)
{
    Choose(FPalette->Selected());
}

void TColorDialogForm::PartChange(TObject* /*Sender*/)
{
    if (FUpdating)
        return;
    int Rgb = 0;
    // Text that is not a number counts as 0 and 999 is cut to 255. Parts 255, 128 and 0 give 255 |
    // 128 << 8 = 0x0080FF.
    for (int I = 0; I < 3; ++I)
        Rgb |= std::clamp(StrToIntDef(FParts[I]->Text(), 0), 0, 255) << (8 * I);
    FChosen = static_cast<TColor>(Rgb);
    // Choose is not used here, as it would rewrite the fields while the user types.
    FPalette->SetSelected(FChosen);
    FSample->SetColor(FChosen);
}

void TColorDialogForm::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE)
    {
        // A zero key marks the key as handled.
        Key = 0;
        SetModalResult(mrCancel);
        return;
    }
    TForm::KeyDown(Key, Shift);
}
