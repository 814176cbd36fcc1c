#pragma once
// A container of non-visual components (actions, image lists, timers) with OnCreate/OnDestroy.

#include "vcl/Closure.h"
#include "vcl/TComponent.h"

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
