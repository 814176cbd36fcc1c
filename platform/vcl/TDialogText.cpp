/*
 * Paints its caption as a single line on a plain background and repaints when the caption changes.
 */
#include "vcl/TDialogText.h"

#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

TDialogText::TDialogText(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(clBtnFace);
    SetBounds(0, 0, 200, 18);
}

void TDialogText::CMTextChanged(TMessage& Message)
{
    TCustomControl::CMTextChanged(Message);
    Invalidate();
}

void TDialogText::Paint()
{
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    C->Font()->Assign(Font());
    C->Brush()->SetStyle(bsClear);
    // tfNoPrefix shows an ampersand, as in a folder name, literally instead of underlining the
    // next letter.
    C->TextRect(R, Caption(), TTextFormat{tfLeft, tfVerticalCenter, tfSingleLine, tfEndEllipsis, tfNoPrefix});
}
