/*
 * Adds "itemrect" to the keys that the base record loads and saves, all in the one section named
 * by IDName.
 */
#include "skin/TspDataSkinControlBar.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace control_bar_keys
{
using T = TspSkinKeyTable<TspDataSkinControlBar>;
const T Keys{
    {
        T::Rect("itemrect", &TspDataSkinControlBar::ItemRect),
    },
};
} // namespace control_bar_keys
} // namespace

TspDataSkinControlBar::TspDataSkinControlBar(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinControlBar::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    control_bar_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinControlBar::SaveToFile(TCustomIniFile* IniFile)
{
    // The base call ends up erasing the whole section, so it has to run before "itemrect" is
    // written or that key would be lost.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    control_bar_keys::Keys.Save(*this, IniFile, IDName);
}
