/*
 * Loads and saves a scroll bar's record: after the base class, one table carries the track area,
 * the pictures of both arrow buttons and of the thumb, and the two thumb offsets.
 */
#include "skin/TspDataSkinScrollBarControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace scroll_bar_control_keys
{
using T = TspSkinKeyTable<TspDataSkinScrollBarControl>;
// In the key names a leading "down" means the pressed state and a later one the lower button:
// "downupbuttonrect" is the pressed up button, "downbuttonrect" the down button at rest and
// "downdownbuttonrect" the pressed down button. A mix-up between them still compiles, because the
// members share one type, so check the pairs by eye.
const T Keys{
    {
        T::Rect("trackarea", &TspDataSkinScrollBarControl::TrackArea),
        T::Rect("upbuttonrect", &TspDataSkinScrollBarControl::UpButtonRect),
        T::Rect("activeupbuttonrect", &TspDataSkinScrollBarControl::ActiveUpButtonRect),
        T::Rect("downupbuttonrect", &TspDataSkinScrollBarControl::DownUpButtonRect),
        T::Rect("downbuttonrect", &TspDataSkinScrollBarControl::DownButtonRect),
        T::Rect("activedownbuttonrect", &TspDataSkinScrollBarControl::ActiveDownButtonRect),
        T::Rect("downdownbuttonrect", &TspDataSkinScrollBarControl::DownDownButtonRect),
        T::Rect("thumbrect", &TspDataSkinScrollBarControl::ThumbRect),
        T::Rect("activethumbrect", &TspDataSkinScrollBarControl::ActiveThumbRect),
        T::Rect("downthumbrect", &TspDataSkinScrollBarControl::DownThumbRect),
        T::Int("thumboffset1", &TspDataSkinScrollBarControl::ThumbOffset1),
        T::Int("thumboffset2", &TspDataSkinScrollBarControl::ThumbOffset2),
    },
};
} // namespace scroll_bar_control_keys
} // namespace

TspDataSkinScrollBarControl::TspDataSkinScrollBarControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinScrollBarControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    scroll_bar_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinScrollBarControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    scroll_bar_control_keys::Keys.Save(*this, IniFile, IDName);
}
