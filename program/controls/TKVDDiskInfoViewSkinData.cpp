/*
 * Loads and saves the two picture rectangles of the disk-space gauge on top of the base record.
 */
#include "controls/TKVDDiskInfoViewSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace disk_info_view_keys
{
using T = TspSkinKeyTable<TKVDDiskInfoViewSkinData>;
// A rectangle added to the class stays out of the skin file until it has an entry here; one entry
// serves both Load and Save.
const T Keys{
    {
        T::Rect("FreeRect", &TKVDDiskInfoViewSkinData::FreeRect),
        T::Rect("UsedRect", &TKVDDiskInfoViewSkinData::UsedRect),
    },
};
} // namespace disk_info_view_keys
} // namespace

TKVDDiskInfoViewSkinData::TKVDDiskInfoViewSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TKVDDiskInfoViewSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    disk_info_view_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDDiskInfoViewSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    disk_info_view_keys::Keys.Save(*this, IniFile, IDName);
}
