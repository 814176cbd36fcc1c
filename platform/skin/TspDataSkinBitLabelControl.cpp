#include "skin/TspDataSkinBitLabelControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinBitLabelControl>;
const T Keys{
    {
        T::Int("symbolwidth", &TspDataSkinBitLabelControl::SymbolWidth),
        T::Int("symbolheight", &TspDataSkinBitLabelControl::SymbolHeight),
        T::Text("symbols", &TspDataSkinBitLabelControl::Symbols),
    },
};
} // namespace

TspDataSkinBitLabelControl::TspDataSkinBitLabelControl(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TspDataSkinBitLabelControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinBitLabelControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
