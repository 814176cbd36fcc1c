/*
 * Loads and saves a text label's record: the base class first, then one table with the font and
 * the two text colours.
 */
#include "skin/TspDataSkinStdLabelControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace std_label_control_keys
{
using T = TspSkinKeyTable<TspDataSkinStdLabelControl>;
// Both colours start at 0 in the class, so a label made in code looks the same with and without
// the mouse over it until a skin sets "activefontcolor". Unlike most kinds here, this one derives
// straight from TspDataSkinControl.
const T Keys{
    {
        T::Text("fontname", &TspDataSkinStdLabelControl::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinStdLabelControl::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinStdLabelControl::FontStyle),
        T::Int("fontcolor", &TspDataSkinStdLabelControl::FontColor),
        T::Int("activefontcolor", &TspDataSkinStdLabelControl::ActiveFontColor),
    },
};
} // namespace std_label_control_keys
} // namespace

TspDataSkinStdLabelControl::TspDataSkinStdLabelControl(const String& AIDName) : TspDataSkinControl(AIDName) {}

void TspDataSkinStdLabelControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinControl::LoadFromFile(IniFile);
    std_label_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinStdLabelControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinControl::SaveToFile(IniFile);
    std_label_control_keys::Keys.Save(*this, IniFile, IDName);
}
