/*
 * Loads and saves the item font, the colours and the names of the header and scroll bar records,
 * after the base levels have handled the frame. Items are given by colours alone here, with no
 * item rectangles as in the list box.
 */
#include "skin/TspDataSkinListView.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace list_view_keys
{
using T = TspSkinKeyTable<TspDataSkinListView>;
// Unlike in the list box, "activefontcolor" has an explicit default, 16777215, beside the 8388608
// of "activecolor".
const T Keys{
    {
        T::Text("fontname", &TspDataSkinListView::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinListView::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinListView::FontStyle),
        T::Int("fontcolor", &TspDataSkinListView::FontColor),
        T::Int("bgcolor", &TspDataSkinListView::BGColor, 16777215),
        T::Int("activefontcolor", &TspDataSkinListView::ActiveFontColor, 16777215),
        T::Int("activecolor", &TspDataSkinListView::ActiveColor, 8388608),
        T::Text("headername", &TspDataSkinListView::HeaderName, "resizebutton"),
        T::Text("vscrollbarname", &TspDataSkinListView::VScrollBarName, "vscrollbar"),
        T::Text("hscrollbarname", &TspDataSkinListView::HScrollBarName, "hscrollbar"),
    },
};
} // namespace list_view_keys
} // namespace

TspDataSkinListView::TspDataSkinListView(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinListView::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    list_view_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinListView::SaveToFile(TCustomIniFile* IniFile)
{
    // Erases the old section on its way through the root class, so the keys below must follow it.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    list_view_keys::Keys.Save(*this, IniFile, IDName);
}
