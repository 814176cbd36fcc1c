/*
 * Stores a set of enumeration values as a bitset with one bit for each value from MinEl to MaxEl.
 * Adding, removing and testing turn the value into a bit position first; union, difference and
 * intersection work on whole bitsets and return new sets.
 */
#pragma once
// A set of enumeration values, as the class library declares its option and state sets:
// `TComponentState State; State << csLoading; if (State.Contains(csLoading)) ...`.

#include <bitset>
#include <initializer_list>

template <class T, T MinEl, T MaxEl>
class Set
{
public:
    Set() = default;
    Set(std::initializer_list<T> Items)
    {
        for (T Item : Items)
            *this << Item;
    }

    Set& operator<<(T Item)
    {
        // A value outside MinEl..MaxEl gives a position past the end, for which the bitset throws
        // std::out_of_range.
        FBits.set(Bit(Item));
        return *this;
    }
    Set& operator>>(T Item)
    {
        FBits.reset(Bit(Item));
        return *this;
    }
    bool Contains(T Item) const { return FBits.test(Bit(Item)); }
    bool Empty() const { return FBits.none(); }
    void Clear() { FBits.reset(); }

    Set operator+(const Set& Other) const { return Set(FBits | Other.FBits); }
    Set operator-(const Set& Other) const { return Set(FBits & ~Other.FBits); }
    Set operator*(const Set& Other) const { return Set(FBits & Other.FBits); }
    bool operator==(const Set& Other) const { return FBits == Other.FBits; }

private:
    static constexpr std::size_t Size = static_cast<std::size_t>(MaxEl) - static_cast<std::size_t>(MinEl) + 1;
    using Bits = std::bitset<Size>;
    explicit Set(Bits B) : FBits(B) {}
    // Positions count from MinEl: in a set from 2 to 5, Size is 4 and the value 5 is bit 3.
    static std::size_t Bit(T Item) { return static_cast<std::size_t>(Item) - static_cast<std::size_t>(MinEl); }
    Bits FBits;
};
