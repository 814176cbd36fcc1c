/*
 * Loads and stores the tree settings that this class adds to its base tree view: names of other
 * skin records, colours, and the rectangles of expand signs and check boxes. A single table of
 * member pointers serves every instance, since the object is passed in with each call. Both
 * directions let the base class work first and then use the same IDName for the table.
 */
#include "controls/TKVDTreeViewSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace tree_view_keys
{
using T = TspSkinKeyTable<TKVDTreeViewSkinData>;
// Where a third argument is given it equals the initializer in the header, and the two should stay
// equal. GridColor, LevelDrawColor and FontSelectedColor have none and start at 0. The check box
// rectangles are three pictures in three states, nine in all, so a new state needs three more
// entries.
const T Keys{
    {
        T::Text("SkinHeaderName", &TKVDTreeViewSkinData::SkinHeaderName, "resizebutton"),
        T::Text("SkinVScrollName", &TKVDTreeViewSkinData::SkinVScrollName, "vscrollbar"),
        T::Text("SkinHScrollName", &TKVDTreeViewSkinData::SkinHScrollName, "hscrollbar"),
        T::Int("LineColor", &TKVDTreeViewSkinData::LineColor, 8421504),
        T::Int("ActiveLineColor", &TKVDTreeViewSkinData::ActiveLineColor, -16777197),
        T::Int("GridColor", &TKVDTreeViewSkinData::GridColor),
        T::Int("LevelDrawColor", &TKVDTreeViewSkinData::LevelDrawColor),
        T::Int("Transparent", &TKVDTreeViewSkinData::Transparent, 16711935),
        T::Int("FontActiveColor", &TKVDTreeViewSkinData::FontActiveColor, 16711680),
        T::Int("FontSelectedColor", &TKVDTreeViewSkinData::FontSelectedColor),
        T::Rect("Expand", &TKVDTreeViewSkinData::Expand),
        T::Rect("NotExpand", &TKVDTreeViewSkinData::NotExpand),
        T::Rect("SelectExpand", &TKVDTreeViewSkinData::SelectExpand),
        T::Rect("SelectNotExpand", &TKVDTreeViewSkinData::SelectNotExpand),
        T::Rect("NotChecked", &TKVDTreeViewSkinData::NotChecked),
        T::Rect("AllChecked", &TKVDTreeViewSkinData::AllChecked),
        T::Rect("Checked", &TKVDTreeViewSkinData::Checked),
        T::Rect("ClickNotChecked", &TKVDTreeViewSkinData::ClickNotChecked),
        T::Rect("ClickAllChecked", &TKVDTreeViewSkinData::ClickAllChecked),
        T::Rect("ClickChecked", &TKVDTreeViewSkinData::ClickChecked),
        T::Rect("ActiveNotChecked", &TKVDTreeViewSkinData::ActiveNotChecked),
        T::Rect("ActiveAllChecked", &TKVDTreeViewSkinData::ActiveAllChecked),
        T::Rect("ActiveChecked", &TKVDTreeViewSkinData::ActiveChecked),
    },
};
} // namespace tree_view_keys
} // namespace

TKVDTreeViewSkinData::TKVDTreeViewSkinData(const String& AIDName) : TspDataSkinTreeView(AIDName) {}

void TKVDTreeViewSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinTreeView::LoadFromFile(IniFile);
    tree_view_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDTreeViewSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinTreeView::SaveToFile(IniFile);
    tree_view_keys::Keys.Save(*this, IniFile, IDName);
}
