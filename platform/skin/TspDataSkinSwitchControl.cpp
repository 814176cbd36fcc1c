/*
 * Loads and saves a two-state switch's record, adding a single rectangle to the keys of the base
 * class.
 */
#include "skin/TspDataSkinSwitchControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace switch_control_keys
{
using T = TspSkinKeyTable<TspDataSkinSwitchControl>;
// Only the "on" picture is listed; the "off" picture comes with the base class keys, so listing it
// here too would handle it twice.
const T Keys{
    {
        T::Rect("activeskinrect", &TspDataSkinSwitchControl::ActiveSkinRect),
    },
};
} // namespace switch_control_keys
} // namespace

TspDataSkinSwitchControl::TspDataSkinSwitchControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinSwitchControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    switch_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinSwitchControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    switch_control_keys::Keys.Save(*this, IniFile, IDName);
}
