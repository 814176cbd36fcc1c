#include "controls/TKVDMaskSpinSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TKVDMaskSpinSkinData>;
const T Keys{
    {
        T::Text("SkinUpDownName", &TKVDMaskSpinSkinData::SkinUpDownName, "vupdown"),
        T::Text("SkinButtonName", &TKVDMaskSpinSkinData::SkinButtonName, "resizebutton"),
    },
};
} // namespace

TKVDMaskSpinSkinData::TKVDMaskSpinSkinData(const String& AIDName) : TspDataSkinEditControl(AIDName)
{
}

void TKVDMaskSpinSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinEditControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TKVDMaskSpinSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinEditControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
