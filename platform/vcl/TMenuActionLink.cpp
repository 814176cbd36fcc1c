/*
 * A change in the action overwrites the item's copied properties; without an action nothing
 * happens.
 */
#include "vcl/TMenuActionLink.h"

#include "vcl/TBasicAction.h"
#include "vcl/TMenuItem.h"

void TMenuActionLink::Change()
{
    if (Action())
        FClient->ActionChange(Action(), false);
}
