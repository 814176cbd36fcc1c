#include "windows/TfrmSnapshots.h"

#include "core/DataModule.h"
#include "skin/TspDynamicSkinForm.h"
#include "windows/TfrmScreen.h"

TfrmSnapshots* frmSnapshots = nullptr;

TfrmSnapshots::TfrmSnapshots(TComponent* AOwner) : TStickyForm(AOwner)
{
    SetName("frmSnapshots");
    SetCaption("Snapshots");
    SetBounds(0, 0, 202, 470);
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSkinData(AppDataModule ? AppDataModule->FormSkinData : nullptr);
}

TfrmSnapshots::~TfrmSnapshots()
{
    if (frmSnapshots == this)
        frmSnapshots = nullptr;
}

void TfrmSnapshots::DoShow()
{
    JoinScreenWindowDocking(this);
    TStickyForm::DoShow();
}

void TfrmSnapshots::TakeSnapshot() {}

void TfrmSnapshots::ResetHoverItem() {}
