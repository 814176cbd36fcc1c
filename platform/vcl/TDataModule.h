#pragma once
// A container of non-visual components (actions, image lists, timers) with OnCreate/OnDestroy.

#include "vcl/TComponent.h"
#include "vcl/Closure.h"

class TDataModule : public TComponent
{
public:
    explicit TDataModule(TComponent* AOwner);
    ~TDataModule() override;

    // Runs OnCreate (the application calls it when it made the module).
    void DoCreate();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
};
