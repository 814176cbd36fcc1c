#pragma once
// A link through which an image list tells a user (a control, a menu) that its images changed.
// The user registers the link with the list (RegisterChanges); the link unregisters itself when
// freed, and the list clears Sender when the list is freed first.

#include "vcl/Closure.h"
#include "vcl/TObject.h"

class TCustomImageList;

class TChangeLink : public TObject
{
public:
    TChangeLink() = default;
    ~TChangeLink() override;

    TCustomImageList* Sender() const { return FSender; }
    void SetSender(TCustomImageList* Value) { FSender = Value; }

    // Tells OnChange, with the image list as the sender.
    virtual void Change();

    TNotifyEvent OnChange;

private:
    TCustomImageList* FSender = nullptr;
};
