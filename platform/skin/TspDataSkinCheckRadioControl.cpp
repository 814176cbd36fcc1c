/*
 * Binds the caption font, the caption colours and the six box pictures of a check or radio record
 * to their text keys. The same table drives loading and saving, each after the base class's step,
 * so both directions use the same key names.
 */
#include "skin/TspDataSkinCheckRadioControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace check_radio_control_keys
{
using T = TspSkinKeyTable<TspDataSkinCheckRadioControl>;
// The six rectangles are checked and unchecked pairs for the normal, active and disabled states.
// They share one type, so a key paired with the wrong member still compiles; compare key and
// member name when editing. Key names are part of the skin text, and renaming one cuts off texts
// that use the old name.
const T Keys{
    {
        T::Text("fontname", &TspDataSkinCheckRadioControl::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinCheckRadioControl::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinCheckRadioControl::FontStyle),
        T::Int("fontcolor", &TspDataSkinCheckRadioControl::FontColor),
        T::Int("activefontcolor", &TspDataSkinCheckRadioControl::ActiveFontColor),
        T::Int("unenabledfontcolor", &TspDataSkinCheckRadioControl::UnEnabledFontColor, 8421504),
        T::Rect("checkimagerect", &TspDataSkinCheckRadioControl::CheckImageRect),
        T::Rect("uncheckimagerect", &TspDataSkinCheckRadioControl::UnCheckImageRect),
        T::Rect("activecheckimagerect", &TspDataSkinCheckRadioControl::ActiveCheckImageRect),
        T::Rect("activeuncheckimagerect", &TspDataSkinCheckRadioControl::ActiveUnCheckImageRect),
        T::Rect("unenabledcheckimagerect", &TspDataSkinCheckRadioControl::UnEnabledCheckImageRect),
        T::Rect("unenableduncheckimagerect", &TspDataSkinCheckRadioControl::UnEnabledUnCheckImageRect),
    },
};
} // namespace check_radio_control_keys
} // namespace

TspDataSkinCheckRadioControl::TspDataSkinCheckRadioControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinCheckRadioControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    check_radio_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinCheckRadioControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    check_radio_control_keys::Keys.Save(*this, IniFile, IDName);
}
