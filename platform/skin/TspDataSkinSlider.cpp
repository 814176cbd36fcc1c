/*
 * Loads and saves a plain slider's record: the base keys first, then the track, the two thumb
 * pictures and the direction through one shared table.
 */
#include "skin/TspDataSkinSlider.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace slider_keys
{
using T = TspSkinKeyTable<TspDataSkinSlider>;
// The "vertical" flag has no value given here, and its member starts as false, so a record made in
// code is horizontal.
const T Keys{
    {
        T::Rect("trackrect", &TspDataSkinSlider::TrackRect),
        T::Rect("thumbrect", &TspDataSkinSlider::ThumbRect),
        T::Rect("activethumbrect", &TspDataSkinSlider::ActiveThumbRect),
        T::Bool("vertical", &TspDataSkinSlider::Vertical),
    },
};
} // namespace slider_keys
} // namespace

TspDataSkinSlider::TspDataSkinSlider(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinSlider::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    slider_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinSlider::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    slider_keys::Keys.Save(*this, IniFile, IDName);
}
