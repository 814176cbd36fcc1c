/*
 * Moves the device picture's skin record between its fields and the ini file, with a single key
 * table for both directions.
 */
#include "controls/TKVDDeviceSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace device_keys
{
using T = TspSkinKeyTable<TKVDDeviceSkinData>;
// The strings are the file format and the member pointers the targets, so a field may be renamed
// freely but its key may not.
const T Keys{
    {
        T::Rect("DeviceRect", &TKVDDeviceSkinData::DeviceRect),
        T::Rect("ScreenRect", &TKVDDeviceSkinData::ScreenRect),
        T::Int("AspectX", &TKVDDeviceSkinData::AspectX),
        T::Int("AspectY", &TKVDDeviceSkinData::AspectY),
        T::Int("TransparentColor", &TKVDDeviceSkinData::TransparentColor),
    },
};
} // namespace device_keys
} // namespace

TKVDDeviceSkinData::TKVDDeviceSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TKVDDeviceSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    device_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDDeviceSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    device_keys::Keys.Save(*this, IniFile, IDName);
}
