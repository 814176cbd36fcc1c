/*
 * Runs an action's handlers and keeps the list of links that follow it, each link listed once
 * however often it registers.
 */
#include "vcl/TBasicAction.h"

#include "vcl/TBasicActionLink.h"

#include <algorithm>

TBasicAction::~TBasicAction()
{
    // The walk goes over a copy, so a link that unregisters from inside the call does not
    // invalidate the iteration.
    const std::vector<TBasicActionLink*> Clients = FClients;
    for (TBasicActionLink* Link : Clients)
        Link->ActionDestroyed();
}

bool TBasicAction::Execute()
{
    if (!OnExecute)
        return false;
    // The copy keeps the closure alive if the handler assigns OnExecute; no member is touched
    // after the call.
    const TNotifyEvent Handler = OnExecute;
    Handler(this);
    return true;
}

bool TBasicAction::Update()
{
    if (!OnUpdate)
        return false;
    OnUpdate(this);
    return true;
}

void TBasicAction::RegisterChanges(TBasicActionLink* Link)
{
    if (std::find(FClients.begin(), FClients.end(), Link) == FClients.end())
        FClients.push_back(Link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Link)
{
    FClients.erase(std::remove(FClients.begin(), FClients.end(), Link), FClients.end());
}

void TBasicAction::Change()
{
    const std::vector<TBasicActionLink*> Clients = FClients;
    for (TBasicActionLink* Link : Clients)
        Link->Change();
}
