#pragma once
// The one wait loop behind WaitForSingleObject, WaitForMultipleObjects and
// MsgWaitForMultipleObjects.

#include "win/WaitableObject.h"

#include <memory>
#include <vector>

namespace WinKernel
{
class WaitEngine
{
public:
    using ObjectList = std::vector<std::shared_ptr<WaitableObject>>;

    // Resolves handles to waitable objects; false with the Win32 error in error on a bad handle, a
    // count over maxCount, or (for wait-all) an object named twice.
    static bool Resolve(DWORD count, const HANDLE* handles, bool waitAll, DWORD maxCount, ObjectList& objects,
                        DWORD& error);

    // Waits for the objects, and with withQueue also for messages of the calling thread's queue of
    // the kinds in wakeMask (running work sent to the thread meanwhile). Returns a WAIT_ code;
    // messages give WAIT_OBJECT_0 + objects.size().
    static DWORD Wait(const ObjectList& objects, bool waitAll, DWORD milliseconds, bool withQueue, DWORD wakeMask);
};
} // namespace WinKernel
