#pragma once
// The track bar's selections: an owned list of records in index order, the UseFade flag they
// copy, and the change notification they and the list call (the track bar's repaint). Every list
// operation ends with that notification.

#include "controls/TKVDMTSelection.h"

#include <memory>
#include <vector>

class TKVDMTSelections
{
public:
    int GetCount() const { return static_cast<int>(FItems.size()); }
    // The record at Index, or null outside 0 .. count - 1.
    TKVDMTSelection* GetSelection(int Index) const;
    bool UseFade() const { return FUseFade; }
    // Sets the flag of the list and of every record.
    void SetUseFade(bool Value);

    // A new record (all values 0, flags off, UseFade and OnChange from the list) at Index, which
    // is clamped to 0 .. count.
    TKVDMTSelection* Insert(int Index);
    // Cuts the record at Index at Pos into two: a new record before it up to Pos and the old one
    // from Pos on, the fade points shared out as they lie. False when there is no record at Index
    // or Pos is not strictly inside it.
    bool Split(int Index, int Pos);
    // Nothing for an index out of range.
    void Delete(int Index);
    void Clear();

    TNotifyEvent OnChange;

private:
    void Changed();

    std::vector<std::unique_ptr<TKVDMTSelection>> FItems;
    bool FUseFade = false;
};
