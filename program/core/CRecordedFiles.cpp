/*
 * Owns the records through unique_ptr, so a pointer handed out stays good while the list grows,
 * until that record is deleted or the list is cleared.
 */
#include "core/CRecordedFiles.h"

__tagFileInfo* CRecordedFiles::AddRecordedFile(const String& Path)
{
    auto record = std::make_unique<__tagFileInfo>();
    record->SetFullPath(Path);
    RecordedFiles.push_back(std::move(record));
    CurrentFileIndex = Count() - 1;
    return RecordedFiles.back().get();
}

bool CRecordedFiles::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return false;
    RecordedFiles.erase(RecordedFiles.begin() + Index);
    CurrentFileIndex = IndexAfterDelete(CurrentFileIndex, Index);
    return true;
}

void CRecordedFiles::Clear()
{
    RecordedFiles.clear();
    CurrentFileIndex = -1;
}

__tagFileInfo* CRecordedFiles::Item(int Index) const
{
    return Index >= 0 && Index < Count() ? RecordedFiles[static_cast<size_t>(Index)].get() : nullptr;
}

std::int32_t CRecordedFiles::IndexAfterDelete(std::int32_t Index, int Removed)
{
    if (Index == Removed)
        return -1;
    // With Index 3, removing 1 gives 2, removing 3 gives -1 and removing 5 leaves 3.
    return Index > Removed ? Index - 1 : Index;
}
