#pragma once
// QEL_INVARIANT(condition) states what must hold at a point of the code whatever the input: a
// broken one is a fault of the program, never of the data (broken input is counted or refused,
// not checked with this). In a build with checks (no NDEBUG: the test build) a false condition
// prints the file, the line and the condition and aborts; otherwise the condition is not
// evaluated.

namespace WinKernel
{
[[noreturn]] void InvariantBroken(const char* condition, const char* file, int line) noexcept;
} // namespace WinKernel

#ifndef NDEBUG
#define QEL_INVARIANT(condition)                                                                                       \
    ((condition) ? static_cast<void>(0) : ::WinKernel::InvariantBroken(#condition, __FILE__, __LINE__))
#else
#define QEL_INVARIANT(condition) static_cast<void>(sizeof(!(condition)))
#endif
