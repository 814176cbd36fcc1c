/*
 * Loads and saves a track bar's record: the base class first, then one table with the bar's other
 * pictures, the area the thumb runs in, the thumb's pictures and its transparency.
 */
#include "skin/TspDataSkinTrackBarControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace track_bar_control_keys
{
using T = TspSkinKeyTable<TspDataSkinTrackBarControl>;
// The transparent colour has a flag of its own because its starting value 0 is also a real colour,
// black; the number alone could not tell "no transparent colour" from "black is transparent".
const T Keys{
    {
        T::Rect("activeskinrect", &TspDataSkinTrackBarControl::ActiveSkinRect),
        T::Rect("disableSkinRect", &TspDataSkinTrackBarControl::DisableSkinRect),
        T::Rect("trackarea", &TspDataSkinTrackBarControl::TrackArea),
        T::Rect("buttonrect", &TspDataSkinTrackBarControl::ButtonRect),
        T::Rect("activebuttonrect", &TspDataSkinTrackBarControl::ActiveButtonRect),
        T::Rect("disablebuttonrect", &TspDataSkinTrackBarControl::DisableButtonRect),
        T::Bool("vertical", &TspDataSkinTrackBarControl::Vertical),
        T::Bool("buttontransparent", &TspDataSkinTrackBarControl::ButtonTransparent),
        T::Int("buttontransparentcolor", &TspDataSkinTrackBarControl::ButtonTransparentColor),
    },
};
} // namespace track_bar_control_keys
} // namespace

TspDataSkinTrackBarControl::TspDataSkinTrackBarControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinTrackBarControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    track_bar_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinTrackBarControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    track_bar_control_keys::Keys.Save(*this, IniFile, IDName);
}
