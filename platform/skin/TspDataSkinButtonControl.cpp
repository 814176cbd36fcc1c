/*
 * Binds a button record's caption font, state colours and state pictures to their text keys.
 * Loading and saving go through the same table under the record's IDName, after the base class has
 * done its part.
 */
#include "skin/TspDataSkinButtonControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace button_control_keys
{
using T = TspSkinKeyTable<TspDataSkinButtonControl>;
// A new field needs its member in the class and one entry here; LoadFromFile and SaveToFile stay
// unchanged. The values given for font name, height and disabled colour match the class's
// initialisers and must be kept equal to them.
const T Keys{
    {
        T::Text("fontname", &TspDataSkinButtonControl::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinButtonControl::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinButtonControl::FontStyle),
        T::Int("fontcolor", &TspDataSkinButtonControl::FontColor),
        T::Int("activefontcolor", &TspDataSkinButtonControl::ActiveFontColor),
        T::Int("downfontcolor", &TspDataSkinButtonControl::DownFontColor),
        T::Int("disabledfontcolor", &TspDataSkinButtonControl::DisabledFontColor, 8421504),
        T::Rect("activeskinrect", &TspDataSkinButtonControl::ActiveSkinRect),
        T::Rect("downskinrect", &TspDataSkinButtonControl::DownSkinRect),
        T::Rect("disabledskinrect", &TspDataSkinButtonControl::DisabledSkinRect),
    },
};
} // namespace button_control_keys
} // namespace

TspDataSkinButtonControl::TspDataSkinButtonControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinButtonControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    button_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinButtonControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    button_control_keys::Keys.Save(*this, IniFile, IDName);
}
