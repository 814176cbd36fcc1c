/*
 * Loads and saves the frame strip of a gauge in addition to the fitted picture's keys. The base
 * levels run first in both directions, then this small table.
 */
#include "skin/TspDataSkinFrameGaugeControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace frame_gauge_control_keys
{
using T = TspSkinKeyTable<TspDataSkinFrameGaugeControl>;
// Without "framescount" the count is 1, so the strip counts as one single frame.
const T Keys{
    {
        T::Rect("framesrect", &TspDataSkinFrameGaugeControl::FramesRect),
        T::Int("framescount", &TspDataSkinFrameGaugeControl::FramesCount, 1),
        T::Bool("framesvertical", &TspDataSkinFrameGaugeControl::FramesVertical),
    },
};
} // namespace frame_gauge_control_keys
} // namespace

TspDataSkinFrameGaugeControl::TspDataSkinFrameGaugeControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinFrameGaugeControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    frame_gauge_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinFrameGaugeControl::SaveToFile(TCustomIniFile* IniFile)
{
    // Erases the section by way of the root class, hence its place before the save below.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    frame_gauge_control_keys::Keys.Save(*this, IniFile, IDName);
}
