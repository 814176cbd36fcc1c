/*
 * Packs the states into four bytes, with a range check before every index.
 */
#include "core/AppStates.h"

bool TAppStates::Contains(int State) const
{
    return IsValid(State) && (FBytes[State / 8] & (1u << (State % 8))) != 0;
}

void TAppStates::Include(int State)
{
    // State 10 sets bit 2 (mask 4) of FBytes[1].
    if (IsValid(State))
        FBytes[State / 8] = static_cast<std::uint8_t>(FBytes[State / 8] | (1u << (State % 8)));
}

void TAppStates::Exclude(int State)
{
    if (IsValid(State))
        FBytes[State / 8] = static_cast<std::uint8_t>(FBytes[State / 8] & ~(1u << (State % 8)));
}

bool TAppStates::Empty() const
{
    return FBytes == std::array<std::uint8_t, 4>{};
}
