#include "skin/TspDataSkinMemoControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinMemoControl>;
const T Keys{
    {
        T::Int("bgcolor", &TspDataSkinMemoControl::BGColor, 16777215),
        T::Int("activebgcolor", &TspDataSkinMemoControl::ActiveBGColor, 16777215),
    },
};
} // namespace

TspDataSkinMemoControl::TspDataSkinMemoControl(const String& AIDName) : TspDataSkinEditControl(AIDName)
{
}

void TspDataSkinMemoControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinEditControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinMemoControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinEditControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
