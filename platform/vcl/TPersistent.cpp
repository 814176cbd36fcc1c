/*
 * Assign hands over to the source's AssignTo, whose base version raises the error from the
 * destination, so the message names both classes.
 */
#include "vcl/TPersistent.h"

#include "vcl/EConvertError.h"

void TPersistent::Assign(TPersistent* Source)
{
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest)
{
    Dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* Source)
{
    const String SourceName = Source ? Source->ClassName() : String("nil");
    throw EConvertError("Cannot assign a " + SourceName + " to a " + ClassName());
}
