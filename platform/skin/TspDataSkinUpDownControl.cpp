/*
 * Loads and saves an up-down control's record: the base class first, then one table with three
 * pictures for each of the two arrow buttons.
 */
#include "skin/TspDataSkinUpDownControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace up_down_control_keys
{
using T = TspSkinKeyTable<TspDataSkinUpDownControl>;
// The first "down" in "downupbuttonrect" and "downdownbuttonrect" is the pressed state, the rest
// names the button; "downbuttonrect" is therefore the lower button at rest, not a pressed one.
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
} // namespace up_down_control_keys
} // namespace

TspDataSkinUpDownControl::TspDataSkinUpDownControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinUpDownControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    up_down_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinUpDownControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    up_down_control_keys::Keys.Save(*this, IniFile, IDName);
}
