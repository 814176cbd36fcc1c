/*
 * Each call forwards to a recursive mutex held in an optional: initialising builds it, deleting
 * destroys it, and enters and leaves must fall in between, paired on one thread.
 */
#include "win/CriticalSection.h"

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    lpCriticalSection->Lock.emplace();
}

void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    lpCriticalSection->Lock->lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    return lpCriticalSection->Lock->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    lpCriticalSection->Lock->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    lpCriticalSection->Lock.reset();
}
