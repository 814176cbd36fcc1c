#pragma once
// The recordings made since the program started, in the order they were made, and the current
// file among them as an index. The screen window owns one; the recorded-files window removes
// entries through it so that the current file stays on the same record.

#include "core/__tagFileInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

class CRecordedFiles
{
public:
    // A new record with the path; it becomes the current file. Returns the record (owned here).
    __tagFileInfo* AddRecordedFile(const String& Path);
    // Frees record Index. The current file stays on the same record: an index after the removed
    // one moves down by one, and the removed current file leaves no current file (-1). False for
    // an index outside the list.
    bool Delete(int Index);
    // Frees every record; no current file.
    void Clear();

    int Count() const { return static_cast<int>(RecordedFiles.size()); }
    // Record i, or null outside the list.
    __tagFileInfo* Item(int Index) const;
    // The index that Index names after entry Removed was taken out: -1 for Removed itself.
    static std::int32_t IndexAfterDelete(std::int32_t Index, int Removed);

    std::vector<std::unique_ptr<__tagFileInfo>> RecordedFiles;
    // The file being played or last played; -1 before any.
    std::int32_t CurrentFileIndex = -1;
};
