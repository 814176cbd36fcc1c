#include "windows/TfrmSnapshots.h"

TfrmSnapshots* frmSnapshots = nullptr;

TfrmSnapshots::TfrmSnapshots(TComponent* AOwner) : TStickyForm(AOwner)
{
    SetName("frmSnapshots");
    SetCaption("Snapshots");
    SetBounds(0, 0, 202, 470);
}

TfrmSnapshots::~TfrmSnapshots()
{
    if (frmSnapshots == this)
        frmSnapshots = nullptr;
}

void TfrmSnapshots::TakeSnapshot() {}
