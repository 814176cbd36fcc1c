#include "controls/TQELScaleSliderSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TQELScaleSliderSkinData>;
const T Keys{
    {
        T::Rect("SelectAreaRect", &TQELScaleSliderSkinData::SelectAreaRect),
        T::Rect("ClSARect", &TQELScaleSliderSkinData::ClSARect),
        T::Point("LTSAPoint", &TQELScaleSliderSkinData::LTSAPoint),
        T::Point("RTSAPoint", &TQELScaleSliderSkinData::RTSAPoint),
        T::Point("LBSAPoint", &TQELScaleSliderSkinData::LBSAPoint),
        T::Point("RBSAPoint", &TQELScaleSliderSkinData::RBSAPoint),
        T::Rect("CursorRect", &TQELScaleSliderSkinData::CursorRect),
        T::Rect("MoveCursorRect", &TQELScaleSliderSkinData::MoveCursorRect),
        T::Rect("MarkerRect", &TQELScaleSliderSkinData::MarkerRect),
        T::Rect("ActivedMarkerRect", &TQELScaleSliderSkinData::ActivedMarkerRect),
        T::Rect("FixedMarkerRect", &TQELScaleSliderSkinData::FixedMarkerRect),
        T::Int("TransparentColor", &TQELScaleSliderSkinData::TransparentColor),
    },
};
} // namespace

TQELScaleSliderSkinData::TQELScaleSliderSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TQELScaleSliderSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TQELScaleSliderSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
