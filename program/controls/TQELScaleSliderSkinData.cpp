/*
 * Fills a scale slider's skin values from an ini file and writes them back. Each direction runs
 * the base class's part and then hands this object to the key table. The table is constant and
 * shared, so nothing of one slider is kept in it.
 */
#include "controls/TQELScaleSliderSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace scale_slider_keys
{
using T = TspSkinKeyTable<TQELScaleSliderSkinData>;
// A pointer to member names a field of the class and not of one object. One table can therefore
// serve all instances, and Load and Save are given the object as their first argument.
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
} // namespace scale_slider_keys
} // namespace

TQELScaleSliderSkinData::TQELScaleSliderSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TQELScaleSliderSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    scale_slider_keys::Keys.Load(*this, IniFile, IDName);
}

void TQELScaleSliderSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    // Same order as in loading: the base first, then the twelve keys of this class.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    scale_slider_keys::Keys.Save(*this, IniFile, IDName);
}
