/*
 * Loads and saves the item pictures and font of a menu bar, after the base levels have handled the
 * picture of the bar itself. Both directions share the table, so one entry covers reading and
 * writing.
 */
#include "skin/TspDataSkinMainMenuBar.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace main_menu_bar_keys
{
using T = TspSkinKeyTable<TspDataSkinMainMenuBar>;
// Items have two states, and each state has a rectangle and a font colour of its own.
const T Keys{
    {
        T::Rect("itemrect", &TspDataSkinMainMenuBar::ItemRect),
        T::Rect("activeitemrect", &TspDataSkinMainMenuBar::ActiveItemRect),
        T::Text("fontname", &TspDataSkinMainMenuBar::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinMainMenuBar::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinMainMenuBar::FontStyle),
        T::Int("fontcolor", &TspDataSkinMainMenuBar::FontColor),
        T::Int("activefontcolor", &TspDataSkinMainMenuBar::ActiveFontColor),
    },
};
} // namespace main_menu_bar_keys
} // namespace

TspDataSkinMainMenuBar::TspDataSkinMainMenuBar(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinMainMenuBar::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    main_menu_bar_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinMainMenuBar::SaveToFile(TCustomIniFile* IniFile)
{
    // Must stay ahead of the table's save, because the root class empties the section before it
    // writes.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    main_menu_bar_keys::Keys.Save(*this, IniFile, IDName);
}
