/*
 * Owns the markers through unique pointers in a vector and hands out raw pointers to them, which
 * stay good while entries are inserted or moved and end with DeleteMarker, Clear or the list
 * itself. Adding runs through the private Insert. The list keeps one callback and copies it into
 * its markers, so a changed marker and a changed list reach the same listener.
 */
#include "timeline/TQELMarkers3.h"

TQELMarkers3::~TQELMarkers3()
{
    Clear();
}

void TQELMarkers3::Changed(TQELMarker3* Marker)
{
    if (FOnChange)
        FOnChange(Marker);
}

TQELMarker3* TQELMarkers3::Insert(int Index, double Position)
{
    auto Marker = std::make_unique<TQELMarker3>();
    Marker->SetValue(Position);
    Marker->OnChange = FOnChange;
    TQELMarker3* Result = Marker.get();
    if (Index >= 0 && Index < GetCount())
        FList.insert(FList.begin() + Index, std::move(Marker));
    else
        FList.push_back(std::move(Marker));
    Changed(Result);
    return Result;
}

TQELMarker3* TQELMarkers3::AddMarker(double Position)
{
    // The index -1 fails the range test in Insert, which is what makes it append.
    return Insert(-1, Position);
}

TQELMarker3* TQELMarkers3::InsertMarker(int Index, double Position)
{
    return Insert(Index, Position);
}

void TQELMarkers3::DeleteMarker(int Index)
{
    if (Index < 0 || Index >= GetCount())
        return;
    FList.erase(FList.begin() + Index);
    Changed(nullptr);
}

void TQELMarkers3::Move(int CurIndex, int NewIndex)
{
    if (CurIndex < 0 || CurIndex >= GetCount() || NewIndex < 0 || NewIndex >= GetCount() || CurIndex == NewIndex)
        return;
    auto Marker = std::move(FList[static_cast<size_t>(CurIndex)]);
    FList.erase(FList.begin() + CurIndex);
    // NewIndex counts in the list already shortened by the erase, so the marker ends exactly
    // there: with A B C, Move(0, 2) leaves B C and then inserts at the end, giving B C A.
    FList.insert(FList.begin() + NewIndex, std::move(Marker));
}

int TQELMarkers3::IndexOf(const TQELMarker3* Marker) const
{
    for (int I = GetCount() - 1; I >= 0; --I)
        if (FList[static_cast<size_t>(I)].get() == Marker)
            return I;
    return -1;
}

void TQELMarkers3::Clear()
{
    while (!FList.empty())
        FList.pop_back();
    Changed(nullptr);
}

TQELMarker3* TQELMarkers3::GetMarker(int Index) const
{
    return Index >= 0 && Index < GetCount() ? FList[static_cast<size_t>(Index)].get() : nullptr;
}

void TQELMarkers3::SetActivedMarker(int Index)
{
    if (Index == FActivedMarker)
        return;
    FActivedMarker = Index;
    Changed(nullptr);
}

void TQELMarkers3::SetOnChange(const TQELMarkerChange& Value)
{
    FOnChange = Value;
    for (int I = GetCount() - 1; I >= 0; --I)
        FList[static_cast<size_t>(I)]->OnChange = Value;
}
