#include "vcl/TMenuActionLink.h"

#include "vcl/TMenuItem.h"
#include "vcl/TBasicAction.h"

void TMenuActionLink::Change()
{
    if (Action())
        FClient->ActionChange(Action(), false);
}
