/*
 * Overwrites the whole record, so pointers and callbacks are cleared along with the settings.
 */
#include "timeline/TQELTimeLineParam3.h"

void InitTimeLineParam(TQELTimeLineParam3& Param)
{
    Param = TQELTimeLineParam3{};
}
