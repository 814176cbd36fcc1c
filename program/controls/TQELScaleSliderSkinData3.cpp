/*
 * Loads and saves the thirty skin values of the timeline's scale slider through one constant table
 * used in both directions. The three select areas are described alike, each by its area rectangle,
 * a second rectangle and four points. The base class handles its own values before the table is
 * applied, in loading as in saving.
 */
#include "controls/TQELScaleSliderSkinData3.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace scale_slider3_keys
{
using T = TspSkinKeyTable<TQELScaleSliderSkinData3>;
// Takes two lists: the entries, in the order in which the class declares its members, and then the
// same thirty names in another order. CursorRect, SmallCursorRect and YForSmallCursor stand 20th
// to 22nd among the entries but 7th to 9th among the names, which moves BigSelectAreaRect from 7th
// to 10th; from MoveCursorRect, the 23rd, both lists agree again. A key that is added, renamed or
// dropped has to be changed in both to keep them matching.
const T Keys{{
                 T::Rect("SelectAreaRect", &TQELScaleSliderSkinData3::SelectAreaRect),
                 T::Rect("ClSARect", &TQELScaleSliderSkinData3::ClSARect),
                 T::Point("LTSAPoint", &TQELScaleSliderSkinData3::LTSAPoint),
                 T::Point("RTSAPoint", &TQELScaleSliderSkinData3::RTSAPoint),
                 T::Point("LBSAPoint", &TQELScaleSliderSkinData3::LBSAPoint),
                 T::Point("RBSAPoint", &TQELScaleSliderSkinData3::RBSAPoint),
                 T::Rect("BigSelectAreaRect", &TQELScaleSliderSkinData3::BigSelectAreaRect),
                 T::Rect("ClBSRect", &TQELScaleSliderSkinData3::ClBSRect),
                 T::Point("LTBSPoint", &TQELScaleSliderSkinData3::LTBSPoint),
                 T::Point("RTBSPoint", &TQELScaleSliderSkinData3::RTBSPoint),
                 T::Point("LBBSPoint", &TQELScaleSliderSkinData3::LBBSPoint),
                 T::Point("RBBSPoint", &TQELScaleSliderSkinData3::RBBSPoint),
                 T::Rect("CriticalSelectAreaRect", &TQELScaleSliderSkinData3::CriticalSelectAreaRect),
                 T::Rect("ClCSRect", &TQELScaleSliderSkinData3::ClCSRect),
                 T::Point("LTCSPoint", &TQELScaleSliderSkinData3::LTCSPoint),
                 T::Point("RTCSPoint", &TQELScaleSliderSkinData3::RTCSPoint),
                 T::Point("LBCSPoint", &TQELScaleSliderSkinData3::LBCSPoint),
                 T::Point("RBCSPoint", &TQELScaleSliderSkinData3::RBCSPoint),
                 T::Rect("CriticalLabelRect", &TQELScaleSliderSkinData3::CriticalLabelRect),
                 T::Rect("CursorRect", &TQELScaleSliderSkinData3::CursorRect),
                 T::Rect("SmallCursorRect", &TQELScaleSliderSkinData3::SmallCursorRect),
                 T::Int("YForSmallCursor", &TQELScaleSliderSkinData3::YForSmallCursor),
                 T::Rect("MoveCursorRect", &TQELScaleSliderSkinData3::MoveCursorRect),
                 T::Rect("SmallMoveCursorRect", &TQELScaleSliderSkinData3::SmallMoveCursorRect),
                 T::Int("YForMoveCursor", &TQELScaleSliderSkinData3::YForMoveCursor),
                 T::Rect("MarkerRect", &TQELScaleSliderSkinData3::MarkerRect),
                 T::Rect("ActivedMarkerRect", &TQELScaleSliderSkinData3::ActivedMarkerRect),
                 T::Rect("FixedMarkerRect", &TQELScaleSliderSkinData3::FixedMarkerRect),
                 T::Int("YForMarker", &TQELScaleSliderSkinData3::YForMarker),
                 T::Int("TransparentColor", &TQELScaleSliderSkinData3::TransparentColor),
             },
             {"SelectAreaRect",  "ClSARect",          "LTSAPoint",         "RTSAPoint",
              "LBSAPoint",       "RBSAPoint",         "CursorRect",        "SmallCursorRect",
              "YForSmallCursor", "BigSelectAreaRect", "ClBSRect",          "LTBSPoint",
              "RTBSPoint",       "LBBSPoint",         "RBBSPoint",         "CriticalSelectAreaRect",
              "ClCSRect",        "LTCSPoint",         "RTCSPoint",         "LBCSPoint",
              "RBCSPoint",       "CriticalLabelRect", "MoveCursorRect",    "SmallMoveCursorRect",
              "YForMoveCursor",  "MarkerRect",        "ActivedMarkerRect", "FixedMarkerRect",
              "YForMarker",      "TransparentColor"}};
} // namespace scale_slider3_keys
} // namespace

// Passes on just the ID. Until LoadFromFile runs, the rectangles, points and numbers here are zero
// from the initializers in the class.
TQELScaleSliderSkinData3::TQELScaleSliderSkinData3(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TQELScaleSliderSkinData3::LoadFromFile(TCustomIniFile* IniFile)
{
    // The base goes first: should both ever set the same member, the value from this table is the
    // one that stays.
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    scale_slider3_keys::Keys.Load(*this, IniFile, IDName);
}

void TQELScaleSliderSkinData3::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    scale_slider3_keys::Keys.Save(*this, IniFile, IDName);
}
