/*
 * Loads and saves the window frame of a skin: the inactive picture, the caption with its font, the
 * caption buttons and the size limits. The base levels deal with the active picture, corner points
 * and stretch settings, and this table then adds its keys to the same section. A load sets every
 * member named here, from the key or from its default, so nothing of an earlier load is left.
 */
#include "skin/TspDataSkinFormFrame.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace form_frame_keys
{
using T = TspSkinKeyTable<TspDataSkinFormFrame>;
// The buttons follow one pattern: five buttons with three keys each, plain, "active" and "down",
// which makes 15 rectangles. Defaults given here must match the initializers in the class. For
// example, a section that holds only minwidth=200 loads MinWidth 200, MinHeight 60 and
// ButtonsOffset 4.
const T Keys{
    {
        T::Rect("inactiveskinrect", &TspDataSkinFormFrame::InActiveSkinRect),
        T::Rect("captionrect", &TspDataSkinFormFrame::CaptionRect),
        T::Text("fontname", &TspDataSkinFormFrame::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinFormFrame::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinFormFrame::FontStyle),
        T::Int("fontcolor", &TspDataSkinFormFrame::FontColor),
        T::Int("inactivefontcolor", &TspDataSkinFormFrame::InActiveFontColor, 8421504),
        T::Int("buttonsoffset", &TspDataSkinFormFrame::ButtonsOffset, 4),
        T::Rect("closebuttonrect", &TspDataSkinFormFrame::CloseButtonRect),
        T::Rect("activeclosebuttonrect", &TspDataSkinFormFrame::ActiveCloseButtonRect),
        T::Rect("downclosebuttonrect", &TspDataSkinFormFrame::DownCloseButtonRect),
        T::Rect("maxbuttonrect", &TspDataSkinFormFrame::MaxButtonRect),
        T::Rect("activemaxbuttonrect", &TspDataSkinFormFrame::ActiveMaxButtonRect),
        T::Rect("downmaxbuttonrect", &TspDataSkinFormFrame::DownMaxButtonRect),
        T::Rect("restorebuttonrect", &TspDataSkinFormFrame::RestoreButtonRect),
        T::Rect("activerestorebuttonrect", &TspDataSkinFormFrame::ActiveRestoreButtonRect),
        T::Rect("downrestorebuttonrect", &TspDataSkinFormFrame::DownRestoreButtonRect),
        T::Rect("minbuttonrect", &TspDataSkinFormFrame::MinButtonRect),
        T::Rect("activeminbuttonrect", &TspDataSkinFormFrame::ActiveMinButtonRect),
        T::Rect("downminbuttonrect", &TspDataSkinFormFrame::DownMinButtonRect),
        T::Rect("sysmenubuttonrect", &TspDataSkinFormFrame::SysMenuButtonRect),
        T::Rect("activesysmenubuttonrect", &TspDataSkinFormFrame::ActiveSysMenuButtonRect),
        T::Rect("downsysmenubuttonrect", &TspDataSkinFormFrame::DownSysMenuButtonRect),
        T::Int("minwidth", &TspDataSkinFormFrame::MinWidth, 120),
        T::Int("minheight", &TspDataSkinFormFrame::MinHeight, 60),
    },
};
} // namespace form_frame_keys
} // namespace

TspDataSkinFormFrame::TspDataSkinFormFrame(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinFormFrame::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    form_frame_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinFormFrame::SaveToFile(TCustomIniFile* IniFile)
{
    // Has to come first: the root class erases the section, and the frame's own keys are written
    // into what remains.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    form_frame_keys::Keys.Save(*this, IniFile, IDName);
}
