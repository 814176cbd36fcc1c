#pragma once
// Finding a skinned control's record in a skin: by name when the skin changes, by its index
// afterwards.

#include "skin/TspDataSkinControl.h"
#include "skin/TspSkinData.h"

namespace skin_ctl
{
// The index of the record named Name of the skin for which IsKind holds; -1 without a skin, with
// an empty skin, with no such record or with a record IsKind refuses.
template <class Pred>
int FindRecordIndex(const TspSkinData* SkinData, const String& Name, Pred IsKind)
{
    if (!SkinData || SkinData->Empty())
        return -1;
    const int Index = SkinData->GetControlIndex(Name);
    return Index >= 0 && IsKind(SkinData->CtrlList(Index)) ? Index : -1;
}

// The index of the record named Name of the skin, of kind T; -1 as above.
template <class T>
int FindRecordIndex(const TspSkinData* SkinData, const String& Name)
{
    return FindRecordIndex(SkinData, Name,
                           [](const TspDataSkinControl* Record) { return dynamic_cast<const T*>(Record) != nullptr; });
}

// The record at Index of the skin, of kind T; null without a skin, with an empty skin, with an
// index out of range or with a record of another kind.
template <class T>
T* RecordAt(const TspSkinData* SkinData, int Index)
{
    if (!SkinData || SkinData->Empty() || Index < 0 || Index >= SkinData->CtrlCount())
        return nullptr;
    return dynamic_cast<T*>(SkinData->CtrlList(Index));
}

// The record named Name of the skin, of kind T; null as FindRecordIndex's -1.
template <class T>
T* FindRecord(const TspSkinData* SkinData, const String& Name)
{
    return RecordAt<T>(SkinData, FindRecordIndex<T>(SkinData, Name));
}
} // namespace skin_ctl
