/*
 * Loads and saves the frame strip of a knob after the base levels have handled the common keys.
 */
#include "skin/TspDataSkinFrameRegulator.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace frame_regulator_keys
{
using T = TspSkinKeyTable<TspDataSkinFrameRegulator>;
// The key names equal those of the frame gauge, but the table is typed by class and its member
// pointers belong to this record, so a new key must be added to each.
const T Keys{
    {
        T::Rect("framesrect", &TspDataSkinFrameRegulator::FramesRect),
        T::Int("framescount", &TspDataSkinFrameRegulator::FramesCount, 1),
        T::Bool("framesvertical", &TspDataSkinFrameRegulator::FramesVertical),
    },
};
} // namespace frame_regulator_keys
} // namespace

TspDataSkinFrameRegulator::TspDataSkinFrameRegulator(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinFrameRegulator::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    frame_regulator_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinFrameRegulator::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    frame_regulator_keys::Keys.Save(*this, IniFile, IDName);
}
