#include "skin/TspDataSkinUpDownControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinUpDownControl>;
const T Keys{
    {
        T::Rect("upbuttonrect", &TspDataSkinUpDownControl::UpButtonRect),
        T::Rect("activeupbuttonrect", &TspDataSkinUpDownControl::ActiveUpButtonRect),
        T::Rect("downupbuttonrect", &TspDataSkinUpDownControl::DownUpButtonRect),
        T::Rect("downbuttonrect", &TspDataSkinUpDownControl::DownButtonRect),
        T::Rect("activedownbuttonrect", &TspDataSkinUpDownControl::ActiveDownButtonRect),
        T::Rect("downdownbuttonrect", &TspDataSkinUpDownControl::DownDownButtonRect),
    },
};
} // namespace

TspDataSkinUpDownControl::TspDataSkinUpDownControl(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TspDataSkinUpDownControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinUpDownControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
