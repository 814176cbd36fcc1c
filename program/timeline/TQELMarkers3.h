#pragma once
// The owning list of timeline markers, in insertion order (never sorted): the scale slider keeps
// the user's time markers in one, the line container the bound markers of a dragged clip in
// another. Every marker carries the list's OnChange; every change of the list or of a marker
// tells it (with the marker, or with null for a delete, a clear and a new active marker; a move
// tells nobody). Destroying the list clears it, which tells OnChange once more: an owner that
// must not hear it detaches first.

#include "timeline/TQELMarker3.h"

#include <memory>
#include <vector>

class TQELMarkers3
{
public:
    TQELMarkers3() = default;
    ~TQELMarkers3();
    TQELMarkers3(const TQELMarkers3&) = delete;
    TQELMarkers3& operator=(const TQELMarkers3&) = delete;

    // Appends a marker at Position and tells OnChange with it (the marker's own SetValue tells
    // nothing: it has no callback yet).
    TQELMarker3* AddMarker(double Position);
    // Inserts at Index when it lies in 0..Count-1, else appends as AddMarker does.
    TQELMarker3* InsertMarker(int Index, double Position);
    // Frees the marker at Index (nothing out of range) and tells OnChange with null.
    void DeleteMarker(int Index);
    // Moves an entry (both indices in range, else nothing); tells nobody.
    void Move(int CurIndex, int NewIndex);
    // Searched from the last entry; -1 when the marker is not in the list.
    int IndexOf(const TQELMarker3* Marker) const;
    // Frees every marker (last first) and tells OnChange with null, even when the list was empty.
    // ActivedMarker keeps its value.
    void Clear();
    // Null outside 0..Count-1.
    TQELMarker3* GetMarker(int Index) const;
    int GetCount() const { return static_cast<int>(FList.size()); }
    int ActivedMarker() const { return FActivedMarker; }
    // Any integer (no range check); a new value tells OnChange with null.
    void SetActivedMarker(int Index);
    const TQELMarkerChange& OnChange() const { return FOnChange; }
    // Stores the callback and writes it into every marker, last to first.
    void SetOnChange(const TQELMarkerChange& Value);

    // The scale slider shows a marker's Hint while the mouse rests on it.
    bool ShowHints = false;

private:
    TQELMarker3* Insert(int Index, double Position);
    void Changed(TQELMarker3* Marker);

    std::vector<std::unique_ptr<TQELMarker3>> FList;
    TQELMarkerChange FOnChange;
    int FActivedMarker = -1;
};
