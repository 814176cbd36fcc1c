/*
 * Indexes the records of a channel list by hash so that a match is found without a walk over the
 * list. The constructor files each record under a number that follows list order; Find looks in
 * one bucket per kind and takes the lowest number that matches. Remove only marks an entry, and
 * Append files a new record under the next number. Commit deletes the marked records from the list
 * and empties the index, so it comes last.
 */
#include "devices/CChannelMatchIndex.h"

#include "devices/CChannelList.h"
#include "devices/_tagChannel.h"

#include <algorithm>
#include <typeinfo>

CChannelMatchIndex::CChannelMatchIndex(CChannelList& list) : FList(list)
{
    const int count = FList.Count();
    FEntries.reserve(static_cast<std::size_t>(count));
    FBuckets.reserve(static_cast<std::size_t>(count));
    FEntryOf.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        if (_tagChannel* record = FList.GetChannel(i))
            File(record);
}

// The hash only narrows the search: different records can share a key, so Find still asks Matches.
CChannelMatchIndex::TKey CChannelMatchIndex::KeyOf(const _tagChannel* kind, const _tagChannel* record)
{
    // Matches compares num first, then the kind's own values.
    return TKey{std::type_index(typeid(*kind)),
                kind->MatchHash(record) * 1000003u + static_cast<std::size_t>(record->num)};
}

void CChannelMatchIndex::File(_tagChannel* record)
{
    // One sample record per kind is enough, because Find needs it only to call that kind's
    // MatchHash. The sample stays usable after Remove, since the record lives until Commit.
    const std::type_index kind(typeid(*record));
    if (std::none_of(FKinds.begin(), FKinds.end(),
                     [&](const _tagChannel* known) { return std::type_index(typeid(*known)) == kind; }))
        FKinds.push_back(record);
    const TKey key = KeyOf(record, record);
    const std::size_t number = FEntries.size();
    FEntries.push_back(TEntry{record, key});
    FBuckets[key].Entries.push_back(number);
    FEntryOf[record] = number;
}

_tagChannel* CChannelMatchIndex::Find(const _tagChannel* record) const
{
    if (!record)
        return nullptr;
    const TEntry* best = nullptr;
    // One past the last number, so the first match in any bucket is taken. After a match at 7, the
    // next kind's bucket is read only while its numbers are below 7.
    std::size_t bestNumber = FEntries.size();
    for (const _tagChannel* kind : FKinds)
    {
        const auto bucket = FBuckets.find(KeyOf(kind, record));
        if (bucket == FBuckets.end())
            continue;
        const std::vector<std::size_t>& entries = bucket->second.Entries;
        for (std::size_t at = bucket->second.Head; at < entries.size() && entries[at] < bestNumber; ++at)
        {
            const TEntry& entry = FEntries[entries[at]];
            if (!entry.Removed && entry.Record->Matches(record))
            {
                best = &entry;
                bestNumber = entries[at];
                break;
            }
        }
    }
    return best ? best->Record : nullptr;
}

void CChannelMatchIndex::Remove(_tagChannel* record)
{
    const auto found = FEntryOf.find(record);
    if (found == FEntryOf.end())
        return;
    TEntry& entry = FEntries[found->second];
    if (entry.Removed)
        return;
    entry.Removed = true;
    FRemoved.insert(record);
    // Removed entries at the front of the bucket are passed over once, not at every lookup.
    TBucket& bucket = FBuckets[entry.Key];
    // With entries 2, 5 and 9, removing 5 first leaves Head at 0; removing 2 then moves it to 2,
    // the place of entry 9.
    while (bucket.Head < bucket.Entries.size() && FEntries[bucket.Entries[bucket.Head]].Removed)
        ++bucket.Head;
}

_tagChannel* CChannelMatchIndex::Append(const _tagChannel* source)
{
    _tagChannel* added = FList.NewChannel();
    if (!added)
        return nullptr;
    // Assign comes before File, because the key is computed from the copied values.
    added->Assign(source);
    File(added);
    return added;
}

void CChannelMatchIndex::Commit()
{
    // The list frees the records here, so the pointers held below must go as well.
    FList.DeleteChannels(FRemoved);
    FEntries.clear();
    FBuckets.clear();
    FEntryOf.clear();
    FKinds.clear();
    FRemoved.clear();
}
