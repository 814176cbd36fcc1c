#include "skin/TspDataSkinSwitchControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinSwitchControl>;
const T Keys{
    {
        T::Rect("activeskinrect", &TspDataSkinSwitchControl::ActiveSkinRect),
    },
};
} // namespace

TspDataSkinSwitchControl::TspDataSkinSwitchControl(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TspDataSkinSwitchControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinSwitchControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
