#pragma once
// An object whose state can be copied from another one with Assign.

#include "vcl/TObject.h"

class TPersistent : public TObject
{
public:
    // Copies Source's state into this object. When this class does not know Source's class,
    // Source is asked to copy itself in (AssignTo); when neither can, EConvertError is raised.
    virtual void Assign(TPersistent* Source);

    // The object that owns this one for naming purposes (null here).
    virtual TPersistent* GetOwner() { return nullptr; }

protected:
    virtual void AssignTo(TPersistent* Dest);

private:
    void AssignError(TPersistent* Source);
};
