// The screen window's list of the recordings made since the start.

#include "windows/TfrmScreen.h"

#include "core/CRecordedFiles.h"

void TfrmScreen::AddRecordedFile(const String& Path)
{
    FRecordedFiles->AddRecordedFile(Path);
}
