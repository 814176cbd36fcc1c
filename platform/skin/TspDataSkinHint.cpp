/*
 * Loads and saves the font and background colour of the hint window, after the base levels have
 * done so for its frame picture.
 */
#include "skin/TspDataSkinHint.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace hint_keys
{
using T = TspSkinKeyTable<TspDataSkinHint>;
// A missing "bgcolor" gives 14745599 here, not the 16777215 used by the grid, list view and memo
// records.
const T Keys{
    {
        T::Text("fontname", &TspDataSkinHint::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinHint::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinHint::FontStyle),
        T::Int("fontcolor", &TspDataSkinHint::FontColor),
        T::Int("bgcolor", &TspDataSkinHint::BGColor, 14745599),
    },
};
} // namespace hint_keys
} // namespace

TspDataSkinHint::TspDataSkinHint(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinHint::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    hint_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinHint::SaveToFile(TCustomIniFile* IniFile)
{
    // Clears the section through the root class before the hint's own keys go in.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    hint_keys::Keys.Save(*this, IniFile, IDName);
}
