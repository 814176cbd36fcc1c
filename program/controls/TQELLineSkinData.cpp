/*
 * Moves a timeline line's skin values between the ini file and the object. One constant table
 * pairs 21 key names with their members, and both directions use it, so loading and saving cannot
 * drift apart in their names. The selection class does its part first either way, with the same
 * IDName.
 */
#include "controls/TQELLineSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace line_keys
{
using T = TspSkinKeyTable<TQELLineSkinData>;
// An entry's kind has to fit its member: Rect for a RECT, Point for a POINT, Int for an int. A new
// member needs an entry here, or this class neither loads nor saves it.
const T Keys{
    {
        T::Rect("HeaderRect", &TQELLineSkinData::HeaderRect),
        T::Rect("HeaderClientRect", &TQELLineSkinData::HeaderClientRect),
        T::Rect("HeaderSelectedRect", &TQELLineSkinData::HeaderSelectedRect),
        T::Rect("HeaderDisabledRect", &TQELLineSkinData::HeaderDisabledRect),
        T::Point("LTHPoint", &TQELLineSkinData::LTHPoint),
        T::Point("RTHPoint", &TQELLineSkinData::RTHPoint),
        T::Point("LBHPoint", &TQELLineSkinData::LBHPoint),
        T::Point("RBHPoint", &TQELLineSkinData::RBHPoint),
        T::Rect("LeftLineRect", &TQELLineSkinData::LeftLineRect),
        T::Point("LLLTPoint", &TQELLineSkinData::LLLTPoint),
        T::Point("LLRBPoint", &TQELLineSkinData::LLRBPoint),
        T::Rect("DisLeftLineRect", &TQELLineSkinData::DisLeftLineRect),
        T::Rect("SelLeftLineRect", &TQELLineSkinData::SelLeftLineRect),
        T::Rect("RightLineRect", &TQELLineSkinData::RightLineRect),
        T::Point("RLLTPoint", &TQELLineSkinData::RLLTPoint),
        T::Point("RLRBPoint", &TQELLineSkinData::RLRBPoint),
        T::Rect("DisRightLineRect", &TQELLineSkinData::DisRightLineRect),
        T::Rect("SelRightLineRect", &TQELLineSkinData::SelRightLineRect),
        T::Int("TopSelectionOffset", &TQELLineSkinData::TopSelectionOffset),
        T::Int("BottomSelectionOffset", &TQELLineSkinData::BottomSelectionOffset),
        T::Int("DrawOffset", &TQELLineSkinData::DrawOffset),
    },
};
} // namespace line_keys
} // namespace

TQELLineSkinData::TQELLineSkinData(const String& AIDName) : TQELSelectionSkinData(AIDName) {}

void TQELLineSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    // Brings in ActivedRect, DisabledRect and the three fade colours, which the table above leaves
    // out.
    TQELSelectionSkinData::LoadFromFile(IniFile);
    line_keys::Keys.Load(*this, IniFile, IDName);
}

void TQELLineSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TQELSelectionSkinData::SaveToFile(IniFile);
    line_keys::Keys.Save(*this, IniFile, IDName);
}
