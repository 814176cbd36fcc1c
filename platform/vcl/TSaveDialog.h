#pragma once
// The dialog that asks for a file to save to: as the open dialog, captioned "Save As" with a
// "Save" button; with ofOverwritePrompt an existing file is replaced only after a Yes.

#include "vcl/TOpenDialog.h"

class TSaveDialog : public TOpenDialog
{
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

    bool IsSaveDialog() const override { return true; }
};
