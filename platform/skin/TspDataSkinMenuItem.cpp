/*
 * Loads and saves the record of a popup menu item: the base class goes first, then a single table
 * of key names and member pointers moves the rectangles, font, colours and height in either
 * direction.
 */
#include "skin/TspDataSkinMenuItem.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace menu_item_keys
{
using T = TspSkinKeyTable<TspDataSkinMenuItem>;
// The values given as third argument equal the member initialisers in the class, for example 20
// for the item height and 8421504 (808080 hex, a mid grey) for the disabled text. Change both
// places together, or a record made in code and the table would disagree.
const T Keys{
    {
        T::Rect("activeskinrect", &TspDataSkinMenuItem::ActiveSkinRect),
        T::Rect("dividerrect", &TspDataSkinMenuItem::DividerRect),
        T::Rect("checkimagerect", &TspDataSkinMenuItem::CheckImageRect),
        T::Rect("radioimagerect", &TspDataSkinMenuItem::RadioImageRect),
        T::Rect("arrowimagerect", &TspDataSkinMenuItem::ArrowImageRect),
        T::Text("fontname", &TspDataSkinMenuItem::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinMenuItem::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinMenuItem::FontStyle),
        T::Int("fontcolor", &TspDataSkinMenuItem::FontColor),
        T::Int("activefontcolor", &TspDataSkinMenuItem::ActiveFontColor, 16777215),
        T::Int("unenabledfontcolor", &TspDataSkinMenuItem::UnEnabledFontColor, 8421504),
        T::Int("itemheight", &TspDataSkinMenuItem::ItemHeight, 20),
    },
};
} // namespace menu_item_keys
} // namespace

TspDataSkinMenuItem::TspDataSkinMenuItem(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinMenuItem::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    menu_item_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinMenuItem::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    menu_item_keys::Keys.Save(*this, IniFile, IDName);
}
