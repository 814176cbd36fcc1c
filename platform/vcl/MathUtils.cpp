/*
 * Provides integer scaling, rounding and pseudo-random numbers. The random functions share one
 * generator behind RandomLock, and its fixed seed repeats the same sequence in each run until
 * Randomize is called.
 */
#include "vcl/MathUtils.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <random>

namespace
{
std::mutex RandomLock; // guards Generator()
std::mt19937& Generator()
{
    static std::mt19937 G(5489u);
    return G;
}
} // namespace

int MulDiv(int Number, int Numerator, int Denominator)
{
    if (Denominator == 0)
        return -1;
    const std::int64_t Product = static_cast<std::int64_t>(Number) * Numerator;
    std::int64_t Quotient = Product / Denominator;
    const std::int64_t Remainder = Product % Denominator;
    // The sign comes from the operands because the quotient may be 0: -1 * 1 / 2 has quotient 0
    // and remainder -1, and rounds to -1.
    if (2 * std::llabs(Remainder) >= std::llabs(static_cast<std::int64_t>(Denominator)))
        Quotient += (Product < 0) != (Denominator < 0) ? -1 : 1;
    if (Quotient > std::numeric_limits<int>::max() || Quotient < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(Quotient);
}

int Random(int Range)
{
    if (Range <= 0)
        return 0;
    std::lock_guard Lock(RandomLock);
    return std::uniform_int_distribution<int>(0, Range - 1)(Generator());
}

double Random()
{
    std::lock_guard Lock(RandomLock);
    return std::uniform_real_distribution<double>(0.0, 1.0)(Generator());
}

int RandomRange(int AFrom, int ATo)
{
    if (AFrom > ATo)
        std::swap(AFrom, ATo);
    // Equal bounds give AFrom, as Random(0) is 0. Random takes the non-recursive lock itself, so
    // it must not be held here. ATo - AFrom has to fit in an int.
    return AFrom + Random(ATo - AFrom);
}

void Randomize()
{
    std::lock_guard Lock(RandomLock);
    Generator().seed(std::random_device{}());
}

std::int64_t Ceil(double X)
{
    return static_cast<std::int64_t>(std::ceil(X));
}

std::int64_t Floor(double X)
{
    return static_cast<std::int64_t>(std::floor(X));
}

std::int64_t Trunc(double X)
{
    return static_cast<std::int64_t>(std::trunc(X));
}
