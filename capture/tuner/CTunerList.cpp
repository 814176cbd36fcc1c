/*
 * Edits the tuner list while keeping two numberings in step: list positions, which the current
 * index refers to, and device indexes, which run from 0 within each type. An arrival or a removal
 * changes both.
 */
#include "tuner/CTunerList.h"

void CTunerList::Append(LONG type, LONG n)
{
    for (LONG i = 0; i < n; ++i)
        FEntries.push_back(Entry{i, type});
}

LONG CTunerList::Select(LONG index)
{
    if (index < 0 || index >= Count())
        return 0;
    FCurrent = index;
    return At(index).TunerType;
}

LONG CTunerList::Find(LONG type, LONG deviceIndex) const
{
    for (LONG i = 0; i < Count(); ++i)
        if (At(i).TunerType == type && At(i).DeviceIndex == deviceIndex)
            return i;
    return Miss;
}

LONG CTunerList::InsertArrived(LONG type)
{
    LONG last = -1;
    LONG ofType = 0;
    for (LONG i = 0; i < Count(); ++i)
        if (At(i).TunerType == type)
        {
            last = i;
            ++ofType;
        }
    if (last < 0)
    {
        FEntries.push_back(Entry{0, type});
        return Count() - 1;
    }
    // With ATV 0, ATV 1, DTV 0 an arriving ATV finds last 1 and ofType 2, so it becomes ATV 2 at
    // position 2.
    FEntries.insert(FEntries.begin() + last + 1, Entry{ofType, type});
    // The current tuner stays current: its position moves with the insertion.
    if (FCurrent > last)
        ++FCurrent;
    return last + 1;
}

void CTunerList::Remove(LONG index)
{
    if (index < 0 || index >= Count())
        return;
    const LONG type = At(index).TunerType;
    FEntries.erase(FEntries.begin() + index);
    // Removing the current entry itself leaves FCurrent alone: it then names the entry that moved
    // up, or none when the removed one was last.
    if (FCurrent > index)
        --FCurrent;
    LONG next = 0;
    for (Entry& entry : FEntries)
        if (entry.TunerType == type)
            entry.DeviceIndex = next++;
}
