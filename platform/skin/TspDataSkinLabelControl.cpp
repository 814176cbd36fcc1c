/*
 * Loads and saves the text font and the two text colours of a label, after the base levels have
 * handled its background picture.
 */
#include "skin/TspDataSkinLabelControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace label_control_keys
{
using T = TspSkinKeyTable<TspDataSkinLabelControl>;
// "activefontcolor" is a key of its own: leaving it out gives its default and does not carry over
// the value of "fontcolor".
const T Keys{
    {
        T::Text("fontname", &TspDataSkinLabelControl::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinLabelControl::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinLabelControl::FontStyle),
        T::Int("fontcolor", &TspDataSkinLabelControl::FontColor),
        T::Int("activefontcolor", &TspDataSkinLabelControl::ActiveFontColor),
    },
};
} // namespace label_control_keys
} // namespace

TspDataSkinLabelControl::TspDataSkinLabelControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinLabelControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    label_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinLabelControl::SaveToFile(TCustomIniFile* IniFile)
{
    // The section is erased within this call, so the font keys can only be written after it.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    label_control_keys::Keys.Save(*this, IniFile, IDName);
}
