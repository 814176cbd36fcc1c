/*
 * Loads and saves a slider's skin values through one constant key table. The base class's part
 * comes first in both directions, then the nine keys here are applied to this object under its
 * IDName.
 */
#include "controls/TQELSliderSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace slider_keys
{
using T = TspSkinKeyTable<TQELSliderSkinData>;
// MaskButtonPicture and OrientationType carry a -1 that equals their initial value in the class,
// so the two places are to be changed together. FrameSize has no such number here and starts at 0.
const T Keys{
    {
        T::Int("MaskButtonPicture", &TQELSliderSkinData::MaskButtonPicture, -1),
        T::Rect("LeftTrackFrame", &TQELSliderSkinData::LeftTrackFrame),
        T::Rect("RightTrackFrame", &TQELSliderSkinData::RightTrackFrame),
        T::Rect("ButtonRect", &TQELSliderSkinData::ButtonRect),
        T::Rect("DisabledLeftTrackFrame", &TQELSliderSkinData::DisabledLeftTrackFrame),
        T::Rect("DisabledRightTrackFrame", &TQELSliderSkinData::DisabledRightTrackFrame),
        T::Rect("DisabledButtonRect", &TQELSliderSkinData::DisabledButtonRect),
        T::Int("FrameSize", &TQELSliderSkinData::FrameSize),
        T::Int("OrientationType", &TQELSliderSkinData::OrientationType, -1),
    },
};
} // namespace slider_keys
} // namespace

TQELSliderSkinData::TQELSliderSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TQELSliderSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    slider_keys::Keys.Load(*this, IniFile, IDName);
}

void TQELSliderSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    slider_keys::Keys.Save(*this, IniFile, IDName);
}
