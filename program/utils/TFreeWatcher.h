#pragma once
// A component that asks other components for free notification and tells its owner object when
// one of them is freed, so that a plain object can drop what it holds of a component that goes
// away before it.

#include "vcl/Closure.h"
#include "vcl/TComponent.h"

class TFreeWatcher : public TComponent
{
public:
    TFreeWatcher();

    // Starts and stops watching a component.
    void Watch(TComponent* AComponent);
    void Unwatch(TComponent* AComponent);

    // Called with a watched component while it is being freed (its derived parts are gone).
    TClosure<void(TComponent* AComponent)> OnFreed;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
};
