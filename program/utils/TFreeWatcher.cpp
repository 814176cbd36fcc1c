/*
 * Forwards the removal of watched components to OnFreed; the registration itself is left to
 * TComponent, and a null component is ignored by Watch and Unwatch.
 */
#include "utils/TFreeWatcher.h"

TFreeWatcher::TFreeWatcher() : TComponent(nullptr) {}

void TFreeWatcher::Watch(TComponent* AComponent)
{
    if (AComponent)
        FreeNotification(AComponent);
}

void TFreeWatcher::Unwatch(TComponent* AComponent)
{
    if (AComponent)
        RemoveFreeNotification(AComponent);
}

void TFreeWatcher::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && OnFreed)
        OnFreed(AComponent);
}
