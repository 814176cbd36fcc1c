/*
 * Moves the track bar's skin record between an INI file and the fields of a TKVDMultyTrimSkinData.
 * One constant table pairs key strings with member pointers, and both directions go through it, so
 * LoadFromFile and SaveToFile cannot drift apart in their key names. Each of them runs the base
 * class's version first and then applies the table to this object under the inherited IDName.
 */
#include "controls/TKVDMultyTrimSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace multy_trim_keys
{
using T = TspSkinKeyTable<TKVDMultyTrimSkinData>;
// An entry holds a pointer to a member, not a value, so this single table serves every instance
// and the object is supplied with each call. The factory has to suit the field's type: Rect for
// RECT, Point for POINT, Int for int. A field added to the class is neither read nor written by
// this table until it gets an entry here.
const T Keys{
    {
        T::Rect("SmallButtonRect", &TKVDMultyTrimSkinData::SmallButtonRect),
        T::Rect("ActiveSmallButtonRect", &TKVDMultyTrimSkinData::ActiveSmallButtonRect),
        T::Int("YForThumb", &TKVDMultyTrimSkinData::YForThumb),
        T::Rect("ResizeBorderRect", &TKVDMultyTrimSkinData::ResizeBorderRect),
        T::Rect("SelectionRect", &TKVDMultyTrimSkinData::SelectionRect),
        T::Rect("ClSelRect", &TKVDMultyTrimSkinData::ClSelRect),
        T::Point("LTSelPoint", &TKVDMultyTrimSkinData::LTSelPoint),
        T::Point("RTSelPoint", &TKVDMultyTrimSkinData::RTSelPoint),
        T::Point("LBSelPoint", &TKVDMultyTrimSkinData::LBSelPoint),
        T::Point("RBSelPoint", &TKVDMultyTrimSkinData::RBSelPoint),
        T::Rect("FadeRect", &TKVDMultyTrimSkinData::FadeRect),
        T::Rect("ClFadeRect", &TKVDMultyTrimSkinData::ClFadeRect),
        T::Point("LTFadePoint", &TKVDMultyTrimSkinData::LTFadePoint),
        T::Point("RTFadePoint", &TKVDMultyTrimSkinData::RTFadePoint),
        T::Point("LBFadePoint", &TKVDMultyTrimSkinData::LBFadePoint),
        T::Point("RBFadePoint", &TKVDMultyTrimSkinData::RBFadePoint),
        T::Rect("LeftBoundaryRect", &TKVDMultyTrimSkinData::LeftBoundaryRect),
        T::Rect("RightBoundaryRect", &TKVDMultyTrimSkinData::RightBoundaryRect),
        T::Rect("ZoomRectLeft", &TKVDMultyTrimSkinData::ZoomRectLeft),
        T::Rect("ZoomRectRight", &TKVDMultyTrimSkinData::ZoomRectRight),
        T::Rect("ZoomMoveRect", &TKVDMultyTrimSkinData::ZoomMoveRect),
        T::Int("YForChangeZoomArea", &TKVDMultyTrimSkinData::YForChangeZoomArea),
        T::Rect("ClZMRect", &TKVDMultyTrimSkinData::ClZMRect),
        T::Point("LTZMPoint", &TKVDMultyTrimSkinData::LTZMPoint),
        T::Point("RTZMPoint", &TKVDMultyTrimSkinData::RTZMPoint),
        T::Point("LBZMPoint", &TKVDMultyTrimSkinData::LBZMPoint),
        T::Point("RBZMPoint", &TKVDMultyTrimSkinData::RBZMPoint),
        T::Rect("MarkerRect", &TKVDMultyTrimSkinData::MarkerRect),
        T::Rect("ActiveMarkerRect", &TKVDMultyTrimSkinData::ActiveMarkerRect),
        T::Rect("FixedMarkerRect", &TKVDMultyTrimSkinData::FixedMarkerRect),
        T::Int("YForMarker", &TKVDMultyTrimSkinData::YForMarker),
        T::Int("TriangleColor", &TKVDMultyTrimSkinData::TriangleColor),
        T::Int("TriangleBorderColor", &TKVDMultyTrimSkinData::TriangleBorderColor),
        T::Int("TransparentColor", &TKVDMultyTrimSkinData::TransparentColor),
        T::Int("YBetweenScale", &TKVDMultyTrimSkinData::YBetweenScale),
    },
};
} // namespace multy_trim_keys
} // namespace

TKVDMultyTrimSkinData::TKVDMultyTrimSkinData(const String& AIDName) : TspDataSkinTrackBarControl(AIDName) {}

void TKVDMultyTrimSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    // The override replaces the base version, so without this call the base class's own loading
    // would not run.
    TspDataSkinTrackBarControl::LoadFromFile(IniFile);
    multy_trim_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDMultyTrimSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinTrackBarControl::SaveToFile(IniFile);
    // Uses the same table and IDName as LoadFromFile, so what is written here is addressed the
    // same way when it is read back.
    multy_trim_keys::Keys.Save(*this, IniFile, IDName);
}
