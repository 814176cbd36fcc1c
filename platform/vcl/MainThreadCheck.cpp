/*
 * Compares the caller's thread id with MainThreadID; with NDEBUG defined, the header's empty
 * inline version takes its place.
 */
#include "vcl/MainThreadCheck.h"

#ifndef NDEBUG
#include "vcl/EInvalidOperation.h"
#include "vcl/TThread.h"
#include "win/Thread.h"

namespace vcl_detail
{
void CheckMainThread()
{
    if (GetCurrentThreadId() != MainThreadID)
        throw EInvalidOperation("Windows and controls may only be used on the main thread");
}
} // namespace vcl_detail
#endif
