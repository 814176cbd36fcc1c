/*
 * Maps the frame count, timer interval and cycle switch of an animation record to their text keys.
 * One table serves both loading and saving, each run after the base class has handled the shared
 * fields.
 */
#include "skin/TspDataSkinAnimateControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace animate_control_keys
{
using T = TspSkinKeyTable<TspDataSkinAnimateControl>;
// The numbers 1 and 50 repeat the initialisers in the class; change both places together.
const T Keys{
    {
        T::Int("framescount", &TspDataSkinAnimateControl::FramesCount, 1),
        T::Int("timerinterval", &TspDataSkinAnimateControl::TimerInterval, 50),
        T::Bool("cyclemode", &TspDataSkinAnimateControl::CycleMode),
    },
};
} // namespace animate_control_keys
} // namespace

TspDataSkinAnimateControl::TspDataSkinAnimateControl(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinAnimateControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    animate_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinAnimateControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    animate_control_keys::Keys.Save(*this, IniFile, IDName);
}
