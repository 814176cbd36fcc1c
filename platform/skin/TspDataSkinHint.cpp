#include "skin/TspDataSkinHint.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinHint>;
const T Keys{
    {
        T::Text("fontname", &TspDataSkinHint::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinHint::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinHint::FontStyle),
        T::Int("fontcolor", &TspDataSkinHint::FontColor),
        T::Int("bgcolor", &TspDataSkinHint::BGColor, 14745599),
    },
};
} // namespace

TspDataSkinHint::TspDataSkinHint(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TspDataSkinHint::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinHint::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
