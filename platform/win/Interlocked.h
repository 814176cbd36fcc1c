#pragma once
// Atomic operations on 32-bit variables shared between threads. Each is a full barrier.

#include "win/WinTypes.h"

#include <atomic>

namespace WinKernel
{
inline std::atomic_ref<LONG> AtomicLong(volatile LONG* target)
{
    return std::atomic_ref<LONG>(const_cast<LONG&>(*target));
}
} // namespace WinKernel

// Each returns the new value.
// (Wrapping like the atomic itself: the new value is computed unsigned.)
inline LONG InterlockedIncrement(volatile LONG* Addend)
{
    return static_cast<LONG>(static_cast<ULONG>(WinKernel::AtomicLong(Addend).fetch_add(1)) + 1u);
}
inline LONG InterlockedDecrement(volatile LONG* Addend)
{
    return static_cast<LONG>(static_cast<ULONG>(WinKernel::AtomicLong(Addend).fetch_sub(1)) - 1u);
}

// Each returns the previous value.
inline LONG InterlockedExchange(volatile LONG* Target, LONG Value)
{
    return WinKernel::AtomicLong(Target).exchange(Value);
}
inline LONG InterlockedExchangeAdd(volatile LONG* Addend, LONG Value)
{
    return WinKernel::AtomicLong(Addend).fetch_add(Value);
}
inline LONG InterlockedCompareExchange(volatile LONG* Destination, LONG Exchange, LONG Comparand)
{
    WinKernel::AtomicLong(Destination).compare_exchange_strong(Comparand, Exchange);
    return Comparand;
}
