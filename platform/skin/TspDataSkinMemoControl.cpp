/*
 * Extends the edit box record, not the plain fitted one, by two background colours.
 */
#include "skin/TspDataSkinMemoControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace memo_control_keys
{
using T = TspSkinKeyTable<TspDataSkinMemoControl>;
const T Keys{
    {
        T::Int("bgcolor", &TspDataSkinMemoControl::BGColor, 16777215),
        T::Int("activebgcolor", &TspDataSkinMemoControl::ActiveBGColor, 16777215),
    },
};
} // namespace memo_control_keys
} // namespace

TspDataSkinMemoControl::TspDataSkinMemoControl(const String& AIDName) : TspDataSkinEditControl(AIDName) {}

void TspDataSkinMemoControl::LoadFromFile(TCustomIniFile* IniFile)
{
    // Calling the edit level keeps its font and button keys in the chain; going straight to
    // TspDataSkinCustomControl would skip them.
    TspDataSkinEditControl::LoadFromFile(IniFile);
    memo_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinMemoControl::SaveToFile(TCustomIniFile* IniFile)
{
    // Writes the three lower levels after the root has erased the section.
    TspDataSkinEditControl::SaveToFile(IniFile);
    memo_control_keys::Keys.Save(*this, IniFile, IDName);
}
