/*
 * Splits a file's path into folder and name, joins them again, and keeps the duration from going
 * below zero.
 */
#include "core/__tagFileInfo.h"

#include "vcl/SysUtilsFiles.h"

void __tagFileInfo::SetDuration(double DurationMs)
{
    FDuration = DurationMs < 0 ? 0 : DurationMs;
}

void __tagFileInfo::ResetFile()
{
    Folder.clear();
    FileName.clear();
    FDuration = 0;
    CreationTime = 0;
    Size = 0;
}

void __tagFileInfo::SetFullPath(const String& Path)
{
    // Only the two names change; duration, creation time and size keep their values.
    Folder = ExtractFileDir(Path);
    FileName = ExtractFileName(Path);
}

String __tagFileInfo::GetFullPath() const
{
    if (Folder.empty() && FileName.empty())
        return String();
    return IncludeTrailingPathDelimiter(Folder) + FileName;
}
