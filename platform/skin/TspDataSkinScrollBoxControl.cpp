#include "skin/TspDataSkinScrollBoxControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinScrollBoxControl>;
const T Keys{
    {
        T::Int("bgpictureindex", &TspDataSkinScrollBoxControl::BGPictureIndex, -1),
    },
};
} // namespace

TspDataSkinScrollBoxControl::TspDataSkinScrollBoxControl(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TspDataSkinScrollBoxControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinScrollBoxControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
