#include "core/__tagFileInfo.h"

void __tagFileInfo::SetDuration(double DurationMs)
{
    FDuration = DurationMs < 0 ? 0 : DurationMs;
}

void __tagFileInfo::ResetFile()
{
    Folder.clear();
    FileName.clear();
    FDuration = 0;
}
