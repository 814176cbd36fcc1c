#include "skin/TspDataSkinMenuButtonControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinMenuButtonControl>;
const T Keys{
    {
        T::Rect("trackbuttonrect", &TspDataSkinMenuButtonControl::TrackButtonRect),
        T::Rect("activetrackbuttonrect", &TspDataSkinMenuButtonControl::ActiveTrackButtonRect),
        T::Rect("downtrackbuttonrect", &TspDataSkinMenuButtonControl::DownTrackButtonRect),
    },
};
} // namespace

TspDataSkinMenuButtonControl::TspDataSkinMenuButtonControl(const String& AIDName) : TspDataSkinButtonControl(AIDName)
{
}

void TspDataSkinMenuButtonControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinButtonControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinMenuButtonControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinButtonControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
