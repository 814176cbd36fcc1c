#pragma once
// An action: a command with an OnExecute handler that controls and menu items link to through
// action links, and an OnUpdate handler the application calls when idle to refresh its state.

#include "vcl/Closure.h"
#include "vcl/TComponent.h"

#include <vector>

class TBasicActionLink;

class TBasicAction : public TComponent
{
public:
    explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
    ~TBasicAction() override;

    // Runs OnExecute; false when there is none.
    virtual bool Execute();
    // Runs OnUpdate; false when there is none.
    virtual bool Update();

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

    void RegisterChanges(TBasicActionLink* Link);
    void UnRegisterChanges(TBasicActionLink* Link);

protected:
    // Tells every linked client that a property changed.
    void Change();

private:
    std::vector<TBasicActionLink*> FClients;
};
