/*
 * Ties the symbol size and symbol list of a bitmap text record to their text keys. Loading and
 * saving pass the same table, after the base class's own step, so a key added there takes part in
 * both.
 */
#include "skin/TspDataSkinBitLabelControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace bit_label_control_keys
{
using T = TspSkinKeyTable<TspDataSkinBitLabelControl>;
// No entry gives a value of its own; the class starts the sizes at 0 and the symbols empty.
const T Keys{
    {
        T::Int("symbolwidth", &TspDataSkinBitLabelControl::SymbolWidth),
        T::Int("symbolheight", &TspDataSkinBitLabelControl::SymbolHeight),
        T::Text("symbols", &TspDataSkinBitLabelControl::Symbols),
    },
};
} // namespace bit_label_control_keys
} // namespace

TspDataSkinBitLabelControl::TspDataSkinBitLabelControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinBitLabelControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    bit_label_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinBitLabelControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    bit_label_control_keys::Keys.Save(*this, IniFile, IDName);
}
