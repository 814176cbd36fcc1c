#pragma once
// The tuner list: every tuner of both capture servers in one numbered list, analog entries first,
// then digital ones as detected; a tuner plugged in later goes after the last entry of its type.
// Within one type the device indexes are 0, 1, 2, ... in list order, as in the server's own list.
// The current index may lie outside the list, which readers take as "no current tuner".
//
// Plain data, no lock: the control keeps it under its own lock.

#include "win/WinTypes.h"

#include <vector>

class CTunerList
{
public:
    // What Find answers for an entry the list does not hold.
    static constexpr LONG Miss = static_cast<LONG>(0xF00DBAADu);

    struct Entry
    {
        LONG DeviceIndex; // the device's index in its server's device list
        LONG TunerType;   // TUNER_TYPE_ATV or TUNER_TYPE_DTV
    };

    LONG Count() const { return static_cast<LONG>(FEntries.size()); }
    LONG CurrentIndex() const { return FCurrent; }
    bool HasCurrent() const { return FCurrent >= 0 && FCurrent < Count(); }
    // The entry at index (which must lie inside the list).
    const Entry& At(LONG index) const { return FEntries.at(static_cast<std::size_t>(index)); }
    // The current entry's type and device index; 0 when the current index lies outside the list.
    LONG CurrentType() const { return HasCurrent() ? At(FCurrent).TunerType : 0; }
    LONG CurrentDeviceIndex() const { return HasCurrent() ? At(FCurrent).DeviceIndex : 0; }

    // Adds n entries of the type with device indexes 0 to n-1 at the end.
    void Append(LONG type, LONG n);
    // Makes index current and returns its type when it lies inside the list; else returns 0 and
    // keeps the current index.
    LONG Select(LONG index);
    // The position of the entry with that type and device index, or Miss.
    LONG Find(LONG type, LONG deviceIndex) const;
    // A new entry of the type after the last one of its type (device index: their number), or at
    // the end with device index 0 when there is none; returns its position. The current index
    // moves with an insertion before it, so it still names the same tuner.
    LONG InsertArrived(LONG type);
    // Removes the entry at index (others are ignored): the current index goes down by one when it
    // was above it, and the entries of the removed one's type are numbered 0, 1, 2, ... again.
    void Remove(LONG index);
    // Removes every entry; the current index stays.
    void Clear() { FEntries.clear(); }

private:
    LONG FCurrent = 0;
    std::vector<Entry> FEntries;
};
