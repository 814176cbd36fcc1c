/*
 * Loads and saves what an edit box record has beyond the fitted picture: the focused picture, the
 * font and the inner button. Each direction passes through the base classes first and then through
 * this table. The memo record derives from this class and gets all these keys through it.
 */
#include "skin/TspDataSkinEditControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace edit_control_keys
{
using T = TspSkinKeyTable<TspDataSkinEditControl>;
// The defaults "Arial", 14 and "button" repeat the initializers in the class. Change both
// together, or a new record and one loaded from an empty section will differ.
const T Keys{
    {
        T::Rect("activeskinrect", &TspDataSkinEditControl::ActiveSkinRect),
        T::Text("fontname", &TspDataSkinEditControl::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinEditControl::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinEditControl::FontStyle),
        T::Int("fontcolor", &TspDataSkinEditControl::FontColor),
        T::Int("disabledfontcolor", &TspDataSkinEditControl::DisabledFontColor),
        T::Int("activefontcolor", &TspDataSkinEditControl::ActiveFontColor),
        T::Rect("buttonrect", &TspDataSkinEditControl::ButtonRect),
        T::Rect("activebuttonrect", &TspDataSkinEditControl::ActiveButtonRect),
        T::Rect("downbuttonrect", &TspDataSkinEditControl::DownButtonRect),
        T::Rect("unenabledbuttonrect", &TspDataSkinEditControl::UnEnabledButtonRect),
        T::Text("ButtonSkin", &TspDataSkinEditControl::ButtonSkin, "button"),
    },
};
} // namespace edit_control_keys
} // namespace

TspDataSkinEditControl::TspDataSkinEditControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinEditControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    edit_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinEditControl::SaveToFile(TCustomIniFile* IniFile)
{
    // Keep this first, because the root class erases the section in this call.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    edit_control_keys::Keys.Save(*this, IniFile, IDName);
}
