/*
 * Loads and saves a page control's record: the base class first, then one table that carries the
 * four tab pictures and the tab font in both directions.
 */
#include "skin/TspDataSkinTabControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace tab_control_keys
{
using T = TspSkinKeyTable<TspDataSkinTabControl>;
// The four tab rectangles start empty in the class and have no value given here, so a skin has to
// name the states it draws. Font name and height repeat the initialisers of the class; keep them
// in step.
const T Keys{
    {
        T::Rect("tabrect", &TspDataSkinTabControl::TabRect),
        T::Rect("activetabrect", &TspDataSkinTabControl::ActiveTabRect),
        T::Rect("focustabrect", &TspDataSkinTabControl::FocusTabRect),
        T::Rect("mouseintabrect", &TspDataSkinTabControl::MouseInTabRect),
        T::Text("fontname", &TspDataSkinTabControl::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinTabControl::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinTabControl::FontStyle),
        T::Int("fontcolor", &TspDataSkinTabControl::FontColor),
        T::Int("activefontcolor", &TspDataSkinTabControl::ActiveFontColor),
    },
};
} // namespace tab_control_keys
} // namespace

TspDataSkinTabControl::TspDataSkinTabControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinTabControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    tab_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinTabControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    tab_control_keys::Keys.Save(*this, IniFile, IDName);
}
