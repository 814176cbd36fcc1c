/*
 * Ties a client to one action at a time, with both sides kept in step: the action lists this link
 * exactly while FAction points at it.
 */
#include "vcl/TBasicActionLink.h"

#include "vcl/TBasicAction.h"

TBasicActionLink::~TBasicActionLink()
{
    if (FAction)
        FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value)
{
    if (FAction == Value)
        return;
    if (FAction)
        FAction->UnRegisterChanges(this);
    FAction = Value;
    if (FAction)
        FAction->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TObject*)
{
    return FAction && FAction->Execute();
}

bool TBasicActionLink::Update()
{
    return FAction && FAction->Update();
}

void TBasicActionLink::ActionDestroyed()
{
    // No unregistering here: the action is in its destructor, walking a copy of its list.
    FAction = nullptr;
}
