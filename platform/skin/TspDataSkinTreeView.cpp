/*
 * Loads and saves a tree's record: the base class first, then one table that serves both
 * directions for the item font and the background.
 */
#include "skin/TspDataSkinTreeView.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace tree_view_keys
{
using T = TspSkinKeyTable<TspDataSkinTreeView>;
// No value is given for the two colours and both members start at 0, so a skin has to set at least
// one of them for text and background to differ.
const T Keys{
    {
        T::Text("fontname", &TspDataSkinTreeView::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinTreeView::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinTreeView::FontStyle),
        T::Int("fontcolor", &TspDataSkinTreeView::FontColor),
        T::Int("bgcolor", &TspDataSkinTreeView::BGColor),
    },
};
} // namespace tree_view_keys
} // namespace

TspDataSkinTreeView::TspDataSkinTreeView(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinTreeView::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    tree_view_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinTreeView::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    tree_view_keys::Keys.Save(*this, IniFile, IDName);
}
