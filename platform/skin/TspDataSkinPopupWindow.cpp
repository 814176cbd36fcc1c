/*
 * Loads and saves the frame record of popup menus, which adds one background colour to the keys of
 * the base class.
 */
#include "skin/TspDataSkinPopupWindow.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace popup_window_keys
{
using T = TspSkinKeyTable<TspDataSkinPopupWindow>;
// The value 16777215 is FFFFFF hex, white, and equals the initialiser of BGColor in the class;
// keep the two the same.
const T Keys{
    {
        T::Int("bgcolor", &TspDataSkinPopupWindow::BGColor, 16777215),
    },
};
} // namespace popup_window_keys
} // namespace

TspDataSkinPopupWindow::TspDataSkinPopupWindow(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinPopupWindow::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    popup_window_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinPopupWindow::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    popup_window_keys::Keys.Save(*this, IniFile, IDName);
}
