/*
 * Reads and writes the skin record of a storyboard: pictures for four states of a cell, two fonts
 * and a transparent colour. The data path is the same both ways: the caller passes an INI file,
 * the base class processes its own part, and then the constant key table walks this object's
 * fields under IDName. The table carries no per-object data, so what distinguishes one record from
 * another is the object and its IDName.
 */
#include "controls/TKVDStoryBoardSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace story_board_keys
{
using T = TspSkinKeyTable<TKVDStoryBoardSkinData>;
// The first list binds 46 keys: EmptyTransImage, then nine for each of four states, 1 + 4 * 9 =
// 37, then eight font keys and TransparentColor. The nine are a rectangle and two points each for
// Frame, Trans and Caption, first without a prefix and then with Act, Sel and Dis. The second list
// names the same 46 keys but puts each font's Height before its Style. Adding, renaming or
// removing a key therefore means editing both lists.
const T Keys{{
                 T::Rect("EmptyTransImage", &TKVDStoryBoardSkinData::EmptyTransImage),
                 T::Rect("FrameRect", &TKVDStoryBoardSkinData::FrameRect),
                 T::Point("FrameLTPoint", &TKVDStoryBoardSkinData::FrameLTPoint),
                 T::Point("FrameRBPoint", &TKVDStoryBoardSkinData::FrameRBPoint),
                 T::Rect("TransRect", &TKVDStoryBoardSkinData::TransRect),
                 T::Point("TransLTPoint", &TKVDStoryBoardSkinData::TransLTPoint),
                 T::Point("TransRBPoint", &TKVDStoryBoardSkinData::TransRBPoint),
                 T::Rect("CaptionRect", &TKVDStoryBoardSkinData::CaptionRect),
                 T::Point("CaptionLTPoint", &TKVDStoryBoardSkinData::CaptionLTPoint),
                 T::Point("CaptionRBPoint", &TKVDStoryBoardSkinData::CaptionRBPoint),
                 T::Rect("ActFrameRect", &TKVDStoryBoardSkinData::ActFrameRect),
                 T::Point("ActFrameLTPoint", &TKVDStoryBoardSkinData::ActFrameLTPoint),
                 T::Point("ActFrameRBPoint", &TKVDStoryBoardSkinData::ActFrameRBPoint),
                 T::Rect("ActTransRect", &TKVDStoryBoardSkinData::ActTransRect),
                 T::Point("ActTransLTPoint", &TKVDStoryBoardSkinData::ActTransLTPoint),
                 T::Point("ActTransRBPoint", &TKVDStoryBoardSkinData::ActTransRBPoint),
                 T::Rect("ActCaptionRect", &TKVDStoryBoardSkinData::ActCaptionRect),
                 T::Point("ActCaptionLTPoint", &TKVDStoryBoardSkinData::ActCaptionLTPoint),
                 T::Point("ActCaptionRBPoint", &TKVDStoryBoardSkinData::ActCaptionRBPoint),
                 T::Rect("SelFrameRect", &TKVDStoryBoardSkinData::SelFrameRect),
                 T::Point("SelFrameLTPoint", &TKVDStoryBoardSkinData::SelFrameLTPoint),
                 T::Point("SelFrameRBPoint", &TKVDStoryBoardSkinData::SelFrameRBPoint),
                 T::Rect("SelTransRect", &TKVDStoryBoardSkinData::SelTransRect),
                 T::Point("SelTransLTPoint", &TKVDStoryBoardSkinData::SelTransLTPoint),
                 T::Point("SelTransRBPoint", &TKVDStoryBoardSkinData::SelTransRBPoint),
                 T::Rect("SelCaptionRect", &TKVDStoryBoardSkinData::SelCaptionRect),
                 T::Point("SelCaptionLTPoint", &TKVDStoryBoardSkinData::SelCaptionLTPoint),
                 T::Point("SelCaptionRBPoint", &TKVDStoryBoardSkinData::SelCaptionRBPoint),
                 T::Rect("DisFrameRect", &TKVDStoryBoardSkinData::DisFrameRect),
                 T::Point("DisFrameLTPoint", &TKVDStoryBoardSkinData::DisFrameLTPoint),
                 T::Point("DisFrameRBPoint", &TKVDStoryBoardSkinData::DisFrameRBPoint),
                 T::Rect("DisTransRect", &TKVDStoryBoardSkinData::DisTransRect),
                 T::Point("DisTransLTPoint", &TKVDStoryBoardSkinData::DisTransLTPoint),
                 T::Point("DisTransRBPoint", &TKVDStoryBoardSkinData::DisTransRBPoint),
                 T::Rect("DisCaptionRect", &TKVDStoryBoardSkinData::DisCaptionRect),
                 T::Point("DisCaptionLTPoint", &TKVDStoryBoardSkinData::DisCaptionLTPoint),
                 T::Point("DisCaptionRBPoint", &TKVDStoryBoardSkinData::DisCaptionRBPoint),
                 T::Text("TextFontName", &TKVDStoryBoardSkinData::TextFontName, "Arial"),
                 T::Styles("TextFontStyle", &TKVDStoryBoardSkinData::TextFontStyle),
                 T::Int("TextFontHeight", &TKVDStoryBoardSkinData::TextFontHeight, 14),
                 T::Int("TextFontColor", &TKVDStoryBoardSkinData::TextFontColor),
                 T::Text("CaptionFontName", &TKVDStoryBoardSkinData::CaptionFontName, "Arial"),
                 T::Styles("CaptionFontStyle", &TKVDStoryBoardSkinData::CaptionFontStyle),
                 T::Int("CaptionFontHeight", &TKVDStoryBoardSkinData::CaptionFontHeight, 14),
                 T::Int("CaptionFontColor", &TKVDStoryBoardSkinData::CaptionFontColor),
                 T::Int("TransparentColor", &TKVDStoryBoardSkinData::TransparentColor),
             },
             {"EmptyTransImage",   "FrameRect",         "FrameLTPoint",      "FrameRBPoint",      "TransRect",
              "TransLTPoint",      "TransRBPoint",      "CaptionRect",       "CaptionLTPoint",    "CaptionRBPoint",
              "ActFrameRect",      "ActFrameLTPoint",   "ActFrameRBPoint",   "ActTransRect",      "ActTransLTPoint",
              "ActTransRBPoint",   "ActCaptionRect",    "ActCaptionLTPoint", "ActCaptionRBPoint", "SelFrameRect",
              "SelFrameLTPoint",   "SelFrameRBPoint",   "SelTransRect",      "SelTransLTPoint",   "SelTransRBPoint",
              "SelCaptionRect",    "SelCaptionLTPoint", "SelCaptionRBPoint", "DisFrameRect",      "DisFrameLTPoint",
              "DisFrameRBPoint",   "DisTransRect",      "DisTransLTPoint",   "DisTransRBPoint",   "DisCaptionRect",
              "DisCaptionLTPoint", "DisCaptionRBPoint", "TextFontName",      "TextFontHeight",    "TextFontStyle",
              "TextFontColor",     "CaptionFontName",   "CaptionFontHeight", "CaptionFontStyle",  "CaptionFontColor",
              "TransparentColor"}};
} // namespace story_board_keys
} // namespace

// Only passes the name to the base class and reads no file. Until LoadFromFile is called, the
// fields keep the header's initialisers: "Arial" and 14 for both fonts, zero or empty for the
// others.
TKVDStoryBoardSkinData::TKVDStoryBoardSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

// Fills an existing object in place, so it can be called on a record that already has values. The
// file object is only used during the call and is not deleted here.
void TKVDStoryBoardSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    // The base class has its own data to read, and this override hides that step unless it is
    // called explicitly.
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    story_board_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDStoryBoardSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    // Same order as in LoadFromFile, base part first and then the table, so both methods cover the
    // same two sets of data.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    story_board_keys::Keys.Save(*this, IniFile, IDName);
}
