#pragma once
// Arithmetic helpers of the run-time library.

#include <algorithm>
#include <cstdint>

// Number * Numerator / Denominator with a 64-bit intermediate, rounded half away from zero;
// -1 when Denominator is 0 or the result does not fit.
int MulDiv(int Number, int Numerator, int Denominator);

template <class T>
T Min(T A, T B)
{
    return std::min(A, B);
}
template <class T>
T Max(T A, T B)
{
    return std::max(A, B);
}

// A pseudo-random integer in [AFrom, ATo).
int RandomRange(int AFrom, int ATo);
// A pseudo-random integer in [0, Range), or a double in [0, 1).
int Random(int Range);
double Random();
void Randomize();

// Rounding towards plus/minus infinity, and towards zero.
std::int64_t Ceil(double X);
std::int64_t Floor(double X);
std::int64_t Trunc(double X);
