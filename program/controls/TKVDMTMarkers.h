#pragma once
// The track bar's markers: an owned list in index order and the change notification the markers
// and the list call (the track bar's repaint). Every list operation ends with that notification.

#include "controls/TKVDMTMarker.h"

#include <memory>
#include <vector>

class TKVDMTMarkers
{
public:
    int GetCount() const { return static_cast<int>(FItems.size()); }
    // The marker at Index, or null outside 0 .. count - 1.
    TKVDMTMarker* GetMarker(int Index) const;
    // A new marker at Index (clamped to 0 .. count): not fixed, value 0 until the caller sets it.
    TKVDMTMarker* Insert(int Index);
    // Nothing for an index out of range.
    void Delete(int Index);
    void Clear();

    TNotifyEvent OnChange;

private:
    void Changed();

    std::vector<std::unique_ptr<TKVDMTMarker>> FItems;
};
