#include "skin/TspDataSkinFrameRegulator.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinFrameRegulator>;
const T Keys{
    {
        T::Rect("framesrect", &TspDataSkinFrameRegulator::FramesRect),
        T::Int("framescount", &TspDataSkinFrameRegulator::FramesCount, 1),
        T::Bool("framesvertical", &TspDataSkinFrameRegulator::FramesVertical),
    },
};
} // namespace

TspDataSkinFrameRegulator::TspDataSkinFrameRegulator(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TspDataSkinFrameRegulator::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinFrameRegulator::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
