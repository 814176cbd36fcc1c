/*
 * Runs the form modally and takes over its colour only on mrOk.
 */
#include "vcl/TColorDialog.h"

#include "vcl/TColorDialogForm.h"

#include <memory>

bool TColorDialog::Execute()
{
    auto Form = std::make_unique<TColorDialogForm>(nullptr, FColor);
    if (Form->ShowModal() != mrOk)
        return false;
    FColor = Form->Chosen();
    return true;
}
