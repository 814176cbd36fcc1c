/*
 * Passes an action's state on to its client control, then puts back a caption the control was
 * given on its own.
 */
#include "vcl/TControlActionLink.h"

#include "vcl/TBasicAction.h"
#include "vcl/TControl.h"
#include "vcl/TCustomAction.h"

void TControlActionLink::Change()
{
    if (!Action())
        return;
    const String OwnCaption = FClient->Caption();
    const bool CaptionLinked = !FCaptionApplied || OwnCaption == FLinkedCaption;
    FClient->ActionChange(Action(), false);
    // ActionChange may have replaced the control's own caption, so it is written back.
    if (!CaptionLinked && FClient->Caption() != OwnCaption)
        FClient->SetCaption(OwnCaption);
    if (auto* Custom = dynamic_cast<TCustomAction*>(Action()))
    {
        FLinkedCaption = Custom->Caption();
        FCaptionApplied = true;
    }
}
