/*
 * Loads and saves the keys of a panel that can be rolled up, on top of those of the fitted
 * picture. The base levels handle their keys first, then the table here handles the caption, font,
 * button and rolled-up picture keys of the same section.
 */
#include "skin/TspDataSkinExPanelControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace ex_panel_control_keys
{
using T = TspSkinKeyTable<TspDataSkinExPanelControl>;
// "rollupskinrect" is kept apart from the root's "skinrect", so the rolled-up panel has its own
// picture rectangle.
const T Keys{
    {
        T::Text("fontname", &TspDataSkinExPanelControl::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinExPanelControl::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinExPanelControl::FontStyle),
        T::Int("fontcolor", &TspDataSkinExPanelControl::FontColor),
        T::Rect("captionrect", &TspDataSkinExPanelControl::CaptionRect),
        T::Rect("rollupskinrect", &TspDataSkinExPanelControl::RollUpSkinRect),
        T::Rect("closebuttonrect", &TspDataSkinExPanelControl::CloseButtonRect),
        T::Rect("rollupbuttonrect", &TspDataSkinExPanelControl::RollUpButtonRect),
    },
};
} // namespace ex_panel_control_keys
} // namespace

TspDataSkinExPanelControl::TspDataSkinExPanelControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinExPanelControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    ex_panel_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinExPanelControl::SaveToFile(TCustomIniFile* IniFile)
{
    // Runs before the table's save, since it leads to the erasing of the section.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    ex_panel_control_keys::Keys.Save(*this, IniFile, IDName);
}
