/*
 * Loads and saves the skin record of a button with a drop-down part: the button base handles its
 * own keys first, then one key table handles the three rectangles added here.
 */
#include "skin/TspDataSkinMenuButtonControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace menu_button_control_keys
{
using T = TspSkinKeyTable<TspDataSkinMenuButtonControl>;
// Loading and saving both walk this table, so an entry added here takes part in both directions
// without a change to either method.
const T Keys{
    {
        T::Rect("trackbuttonrect", &TspDataSkinMenuButtonControl::TrackButtonRect),
        T::Rect("activetrackbuttonrect", &TspDataSkinMenuButtonControl::ActiveTrackButtonRect),
        T::Rect("downtrackbuttonrect", &TspDataSkinMenuButtonControl::DownTrackButtonRect),
    },
};
} // namespace menu_button_control_keys
} // namespace

TspDataSkinMenuButtonControl::TspDataSkinMenuButtonControl(const String& AIDName) : TspDataSkinButtonControl(AIDName) {}

void TspDataSkinMenuButtonControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinButtonControl::LoadFromFile(IniFile);
    menu_button_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinMenuButtonControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinButtonControl::SaveToFile(IniFile);
    menu_button_control_keys::Keys.Save(*this, IniFile, IDName);
}
