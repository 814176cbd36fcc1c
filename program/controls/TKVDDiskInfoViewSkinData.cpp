#include "controls/TKVDDiskInfoViewSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TKVDDiskInfoViewSkinData>;
const T Keys{
    {
        T::Rect("FreeRect", &TKVDDiskInfoViewSkinData::FreeRect),
        T::Rect("UsedRect", &TKVDDiskInfoViewSkinData::UsedRect),
    },
};
} // namespace

TKVDDiskInfoViewSkinData::TKVDDiskInfoViewSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TKVDDiskInfoViewSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TKVDDiskInfoViewSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
