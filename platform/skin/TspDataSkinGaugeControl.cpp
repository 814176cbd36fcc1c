/*
 * Loads and saves the progress bar part of a record, after the base classes have treated the frame
 * picture around it. Both directions use the one table, so the names read are the names written.
 */
#include "skin/TspDataSkinGaugeControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace gauge_control_keys
{
using T = TspSkinKeyTable<TspDataSkinGaugeControl>;
// "progressarea" is where the bar grows and "progressrect" is the picture it is drawn from, so the
// two rectangles may differ in size.
const T Keys{
    {
        T::Rect("progressarea", &TspDataSkinGaugeControl::ProgressArea),
        T::Rect("progressrect", &TspDataSkinGaugeControl::ProgressRect),
        T::Bool("progressstretch", &TspDataSkinGaugeControl::ProgressStretch),
        T::Bool("vertical", &TspDataSkinGaugeControl::Vertical),
        T::Text("fontname", &TspDataSkinGaugeControl::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinGaugeControl::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinGaugeControl::FontStyle),
        T::Int("fontcolor", &TspDataSkinGaugeControl::FontColor),
    },
};
} // namespace gauge_control_keys
} // namespace

TspDataSkinGaugeControl::TspDataSkinGaugeControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinGaugeControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    gauge_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinGaugeControl::SaveToFile(TCustomIniFile* IniFile)
{
    // Goes before the table's save, as the erasing of the section happens inside it.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    gauge_control_keys::Keys.Save(*this, IniFile, IDName);
}
