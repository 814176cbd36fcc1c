#include "skin/TspDataSkinControlBar.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinControlBar>;
const T Keys{
    {
        T::Rect("itemrect", &TspDataSkinControlBar::ItemRect),
    },
};
} // namespace

TspDataSkinControlBar::TspDataSkinControlBar(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TspDataSkinControlBar::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinControlBar::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
