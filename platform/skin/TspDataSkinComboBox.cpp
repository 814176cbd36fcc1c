/*
 * Binds a combo box record's item, button and font fields, and the name of its list box, to their
 * text keys. Loading and saving each run the base class first and then this one table under the
 * record's IDName.
 */
#include "skin/TspDataSkinComboBox.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace combo_box_keys
{
using T = TspSkinKeyTable<TspDataSkinComboBox>;
// The button has four pictures (normal, active, down and disabled) and the item three (normal,
// active and focused), each under its own key. Font name and height carry the values "Arial" and
// 14, and the list box name carries "listbox"; the other entries give none.
const T Keys{
    {
        T::Rect("activeskinrect", &TspDataSkinComboBox::ActiveSkinRect),
        T::Rect("itemrect", &TspDataSkinComboBox::ItemRect),
        T::Rect("activeitemrect", &TspDataSkinComboBox::ActiveItemRect),
        T::Rect("focusitemrect", &TspDataSkinComboBox::FocusItemRect),
        T::Rect("buttonrect", &TspDataSkinComboBox::ButtonRect),
        T::Rect("activebuttonrect", &TspDataSkinComboBox::ActiveButtonRect),
        T::Rect("downbuttonrect", &TspDataSkinComboBox::DownButtonRect),
        T::Rect("unenabledbuttonrect", &TspDataSkinComboBox::UnEnabledButtonRect),
        T::Text("fontname", &TspDataSkinComboBox::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinComboBox::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinComboBox::FontStyle),
        T::Int("fontcolor", &TspDataSkinComboBox::FontColor),
        T::Int("activefontcolor", &TspDataSkinComboBox::ActiveFontColor),
        T::Int("focusfontcolor", &TspDataSkinComboBox::FocusFontColor),
        T::Text("listboxname", &TspDataSkinComboBox::ListBoxName, "listbox"),
    },
};
} // namespace combo_box_keys
} // namespace

TspDataSkinComboBox::TspDataSkinComboBox(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinComboBox::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    combo_box_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinComboBox::SaveToFile(TCustomIniFile* IniFile)
{
    // Same order as in loading: the base class's fields first, then this table's.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    combo_box_keys::Keys.Save(*this, IniFile, IDName);
}
