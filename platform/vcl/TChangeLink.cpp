/*
 * Unregisters from the image list on destruction and forwards its changes to OnChange.
 */
#include "vcl/TChangeLink.h"

#include "vcl/TCustomImageList.h"

TChangeLink::~TChangeLink()
{
    if (FSender)
        FSender->UnRegisterChanges(this);
}

void TChangeLink::Change()
{
    if (OnChange)
        OnChange(FSender);
}
