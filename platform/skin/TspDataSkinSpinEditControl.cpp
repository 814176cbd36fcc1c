/*
 * Loads and saves the record of an edit with an up-down part: the base class first, then one table
 * with the active picture, the font, its colours and the name of the up-down record.
 */
#include "skin/TspDataSkinSpinEditControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace spin_edit_control_keys
{
using T = TspSkinKeyTable<TspDataSkinSpinEditControl>;
// The last entry stores a name, not the up-down pictures themselves, so those live in a record of
// their own. Its value "vupdown" is repeated as initialiser in the class, as are the font name,
// height and disabled colour.
const T Keys{
    {
        T::Rect("activeskinrect", &TspDataSkinSpinEditControl::ActiveSkinRect),
        T::Text("fontname", &TspDataSkinSpinEditControl::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinSpinEditControl::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinSpinEditControl::FontStyle),
        T::Int("fontcolor", &TspDataSkinSpinEditControl::FontColor),
        T::Int("disabledfontcolor", &TspDataSkinSpinEditControl::DisabledFontColor, 8421504),
        T::Text("updownname", &TspDataSkinSpinEditControl::UpDownName, "vupdown"),
    },
};
} // namespace spin_edit_control_keys
} // namespace

TspDataSkinSpinEditControl::TspDataSkinSpinEditControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinSpinEditControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    spin_edit_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinSpinEditControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    spin_edit_control_keys::Keys.Save(*this, IniFile, IDName);
}
