/*
 * Loads and saves the item pictures, text area, fonts and scroll bar names of a list, after the
 * base levels have handled its frame. The scroll bars are not described here: the record holds
 * only the names of other records.
 */
#include "skin/TspDataSkinListBox.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace list_box_keys
{
using T = TspSkinKeyTable<TspDataSkinListBox>;
// With no "vscrollbarname" in the section, the name falls back to "vscrollbar", the same value as
// in the class; the horizontal one works alike.
const T Keys{
    {
        T::Rect("itemrect", &TspDataSkinListBox::ItemRect),
        T::Rect("activeitemrect", &TspDataSkinListBox::ActiveItemRect),
        T::Rect("focusitemrect", &TspDataSkinListBox::FocusItemRect),
        T::Rect("itemtextrect", &TspDataSkinListBox::ItemTextRect),
        T::Text("fontname", &TspDataSkinListBox::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinListBox::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinListBox::FontStyle),
        T::Int("fontcolor", &TspDataSkinListBox::FontColor),
        T::Int("activefontcolor", &TspDataSkinListBox::ActiveFontColor),
        T::Int("focusfontcolor", &TspDataSkinListBox::FocusFontColor),
        T::Text("vscrollbarname", &TspDataSkinListBox::VScrollBarName, "vscrollbar"),
        T::Text("hscrollbarname", &TspDataSkinListBox::HScrollBarName, "hscrollbar"),
    },
};
} // namespace list_box_keys
} // namespace

TspDataSkinListBox::TspDataSkinListBox(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinListBox::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    list_box_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinListBox::SaveToFile(TCustomIniFile* IniFile)
{
    // Stands first so that the erasing done by the root class does not hit the item keys.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    list_box_keys::Keys.Save(*this, IniFile, IDName);
}
