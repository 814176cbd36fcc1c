#pragma once
// Critical sections: recursive locks within one process. A CRITICAL_SECTION must be initialised
// before use and deleted after; entering it again on the owning thread nests.

#include "win/WinTypes.h"

#include <mutex>
#include <optional>

struct CRITICAL_SECTION
{
    std::optional<std::recursive_mutex> Lock;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
// TRUE when entered (also when the calling thread holds it already), FALSE when another holds it.
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
