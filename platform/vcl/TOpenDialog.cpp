/*
 * Runs the file form modally and takes over its path and filter index only on mrOk.
 */
#include "vcl/TOpenDialog.h"

#include "vcl/TFileDialogForm.h"

#include <memory>

bool TOpenDialog::Execute()
{
    auto Form = std::make_unique<TFileDialogForm>(nullptr, this);
    if (Form->ShowModal() != mrOk)
        return false;
    FFileName = Form->ChosenPath();
    FFilterIndex = Form->ChosenFilterIndex();
    return true;
}
