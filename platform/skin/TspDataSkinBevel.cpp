#include "skin/TspDataSkinBevel.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinBevel>;
const T Keys{
    {
        T::Int("lightcolor", &TspDataSkinBevel::LightColor, 16777215),
        T::Int("darkcolor", &TspDataSkinBevel::DarkColor, 8421504),
    },
};
} // namespace

TspDataSkinBevel::TspDataSkinBevel(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TspDataSkinBevel::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinBevel::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
