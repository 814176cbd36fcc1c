#include "skin/TspDataSkinGaugeControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinGaugeControl>;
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
} // namespace

TspDataSkinGaugeControl::TspDataSkinGaugeControl(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TspDataSkinGaugeControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinGaugeControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
