/*
 * Loads and saves a panel's record: the base class handles the shared keys, then the table here
 * handles the caption's font, area and alignment.
 */
#include "skin/TspDataSkinPanelControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace panel_control_keys
{
using T = TspSkinKeyTable<TspDataSkinPanelControl>;
// A key name is part of the skin file format, so renaming one cuts the link to files already
// written, while a member can be renamed freely as long as its pointer here follows. Font name and
// height repeat the initialisers of the class.
const T Keys{
    {
        T::Text("fontname", &TspDataSkinPanelControl::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinPanelControl::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinPanelControl::FontStyle),
        T::Int("fontcolor", &TspDataSkinPanelControl::FontColor),
        T::Rect("captionrect", &TspDataSkinPanelControl::CaptionRect),
        T::Int("alignment", &TspDataSkinPanelControl::Alignment),
    },
};
} // namespace panel_control_keys
} // namespace

TspDataSkinPanelControl::TspDataSkinPanelControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinPanelControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    panel_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinPanelControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    panel_control_keys::Keys.Save(*this, IniFile, IDName);
}
