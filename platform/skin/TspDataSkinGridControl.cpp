/*
 * Loads and saves the cell pictures, fonts and background colour of a grid, after the base levels
 * have handled the frame. Each cell state has its own rectangle key, while one font serves them,
 * with a separate colour for fixed cells.
 */
#include "skin/TspDataSkinGridControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace grid_control_keys
{
using T = TspSkinKeyTable<TspDataSkinGridControl>;
// The defaults 14, "Arial" and 16777215 appear again as initializers in the class and must stay
// equal to them.
const T Keys{
    {
        T::Rect("cellrect", &TspDataSkinGridControl::CellRect),
        T::Rect("fixedcellrect", &TspDataSkinGridControl::FixedCellRect),
        T::Rect("selectcellrect", &TspDataSkinGridControl::SelectCellRect),
        T::Rect("focuscellrect", &TspDataSkinGridControl::FocusCellRect),
        T::Text("fontname", &TspDataSkinGridControl::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinGridControl::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinGridControl::FontStyle),
        T::Int("fontcolor", &TspDataSkinGridControl::FontColor),
        T::Int("fixedfontcolor", &TspDataSkinGridControl::FixedFontColor),
        T::Int("bgcolor", &TspDataSkinGridControl::BGColor, 16777215),
    },
};
} // namespace grid_control_keys
} // namespace

TspDataSkinGridControl::TspDataSkinGridControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinGridControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    grid_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinGridControl::SaveToFile(TCustomIniFile* IniFile)
{
    // Called first because it clears the section; in the reverse order the cell keys would be gone
    // from the saved skin.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    grid_control_keys::Keys.Save(*this, IniFile, IDName);
}
