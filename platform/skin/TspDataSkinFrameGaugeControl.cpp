#include "skin/TspDataSkinFrameGaugeControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinFrameGaugeControl>;
const T Keys{
    {
        T::Rect("framesrect", &TspDataSkinFrameGaugeControl::FramesRect),
        T::Int("framescount", &TspDataSkinFrameGaugeControl::FramesCount, 1),
        T::Bool("framesvertical", &TspDataSkinFrameGaugeControl::FramesVertical),
    },
};
} // namespace

TspDataSkinFrameGaugeControl::TspDataSkinFrameGaugeControl(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TspDataSkinFrameGaugeControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinFrameGaugeControl::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
