#pragma once
// A lookup over the current group of a channel list: for a record of another list it finds the
// first record of the group that matches it, as CChannelList::IndexOf does, without trying every
// record. Comparing two lists record by record (the settings dialog merges the favourites into its
// list when it opens, the favourites take the dialog's list over on OK) then takes time in
// proportion to the lists rather than to the square of their length.
//
// Records are filed by their kind and by the hash of what matching compares (num and the kind's
// MatchHash). The lookup follows the changes made through it, so that each lookup answers as
// IndexOf would on the list changed step by step: a found record updated from the record it
// matches (Assign keeps what matching compares), a record removed (Remove; the list keeps it
// until Commit), a record appended (Append). The list's current group must stay the same while
// the lookup is used, and the lookup is done after Commit.

#include <cstddef>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CChannelList;
struct _tagChannel;

class CChannelMatchIndex
{
public:
    // Files the records of the list's current group (with none, of all groups in list order).
    explicit CChannelMatchIndex(CChannelList& list);
    CChannelMatchIndex(const CChannelMatchIndex&) = delete;
    CChannelMatchIndex& operator=(const CChannelMatchIndex&) = delete;

    // The first record, in list order, that matches the given one and is not removed; null when
    // none does.
    _tagChannel* Find(const _tagChannel* record) const;
    // Marks a record of the group as removed: lookups pass over it from now on.
    void Remove(_tagChannel* record);
    // A new record of the list's kind at the end of the group, a copy of the source (NewChannel,
    // then Assign), filed for later lookups; null when the list makes none.
    _tagChannel* Append(const _tagChannel* source);
    // Frees and removes the removed records from the list in one pass; the others keep their order.
    void Commit();

private:
    struct TKey
    {
        std::type_index Kind;
        std::size_t Hash;
        bool operator==(const TKey& other) const { return Kind == other.Kind && Hash == other.Hash; }
    };
    struct TKeyHash
    {
        std::size_t operator()(const TKey& key) const { return key.Kind.hash_code() ^ (key.Hash * 31); }
    };
    struct TEntry
    {
        _tagChannel* Record;
        TKey Key;
        bool Removed = false;
    };
    // Entries by their place in the list; a bucket holds entry numbers in ascending order.
    struct TBucket
    {
        std::vector<std::size_t> Entries;
        // Entries before this one are all removed.
        std::size_t Head = 0;
    };

    // The key the records of a kind file the given record under.
    static TKey KeyOf(const _tagChannel* kind, const _tagChannel* record);
    void File(_tagChannel* record);

    CChannelList& FList;
    std::vector<TEntry> FEntries;
    std::unordered_map<TKey, TBucket, TKeyHash> FBuckets;
    std::unordered_map<const _tagChannel*, std::size_t> FEntryOf;
    // One record of each kind in the group, to compute the keys a record is looked up under.
    std::vector<const _tagChannel*> FKinds;
    std::unordered_set<const _tagChannel*> FRemoved;
};
