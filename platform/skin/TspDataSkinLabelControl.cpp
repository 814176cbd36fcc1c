#include "skin/TspDataSkinLabelControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinLabelControl>;
const T Keys{
    {
        T::Text("fontname", &TspDataSkinLabelControl::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinLabelControl::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinLabelControl::FontStyle),
        T::Int("fontcolor", &TspDataSkinLabelControl::FontColor),
        T::Int("activefontcolor", &TspDataSkinLabelControl::ActiveFontColor),
    },
};
} // namespace

TspDataSkinLabelControl::TspDataSkinLabelControl(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TspDataSkinLabelControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinLabelControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
