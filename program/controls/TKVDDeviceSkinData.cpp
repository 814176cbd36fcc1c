#include "controls/TKVDDeviceSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TKVDDeviceSkinData>;
const T Keys{
    {
        T::Rect("DeviceRect", &TKVDDeviceSkinData::DeviceRect),
        T::Rect("ScreenRect", &TKVDDeviceSkinData::ScreenRect),
        T::Int("AspectX", &TKVDDeviceSkinData::AspectX),
        T::Int("AspectY", &TKVDDeviceSkinData::AspectY),
        T::Int("TransparentColor", &TKVDDeviceSkinData::TransparentColor),
    },
};
} // namespace

TKVDDeviceSkinData::TKVDDeviceSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TKVDDeviceSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TKVDDeviceSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
