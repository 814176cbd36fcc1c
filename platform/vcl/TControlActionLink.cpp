#include "vcl/TControlActionLink.h"

#include "vcl/TControl.h"
#include "vcl/TBasicAction.h"

void TControlActionLink::Change()
{
    if (Action())
        FClient->ActionChange(Action(), false);
}
