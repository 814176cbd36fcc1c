/*
 * Loads and saves a splitter's record by handing both calls to the base class, since this kind
 * adds no keys.
 */
#include "skin/TspDataSkinSplitterControl.h"

#include "vcl/TCustomIniFile.h"

TspDataSkinSplitterControl::TspDataSkinSplitterControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinSplitterControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
}

void TspDataSkinSplitterControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
}
