#pragma once
// The snapshots window: the pictures taken from the live view.

#include "windows/TStickyForm.h"

class TspDynamicSkinForm;

class TfrmSnapshots : public TStickyForm
{
public:
    explicit TfrmSnapshots(TComponent* AOwner);
    ~TfrmSnapshots() override;

    // Takes a picture of the live view. This belongs to the snapshots window's own work; until it
    // is built it takes nothing.
    void TakeSnapshot();
    // Forgets the item under the mouse.
    void ResetHoverItem();

    // The skinned frame on the form skin.
    TspDynamicSkinForm* SkinForm = nullptr;

protected:
    // Every show joins the docking of the program's windows around the screen window.
    void DoShow() override;
};

extern TfrmSnapshots* frmSnapshots;
