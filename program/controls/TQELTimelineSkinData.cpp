/*
 * Loads and saves the colours of the timeline's skin. Both directions run the base class's part
 * and then one constant table of seven keys. The colours have no rectangles or points beside them,
 * and each is handled as a plain number by T::Int.
 */
#include "controls/TQELTimelineSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace timeline_keys
{
using T = TspSkinKeyTable<TQELTimelineSkinData>;
const T Keys{
    {
        T::Int("CursorColor", &TQELTimelineSkinData::CursorColor),
        T::Int("MoveCursorColor", &TQELTimelineSkinData::MoveCursorColor),
        T::Int("FullLineColor", &TQELTimelineSkinData::FullLineColor),
        T::Int("MarkerColor", &TQELTimelineSkinData::MarkerColor),
        T::Int("ActivedMarkerColor", &TQELTimelineSkinData::ActivedMarkerColor),
        T::Int("FixedMarkerColor", &TQELTimelineSkinData::FixedMarkerColor),
        T::Int("MoveRectColor", &TQELTimelineSkinData::MoveRectColor),
    },
};
} // namespace timeline_keys
} // namespace

TQELTimelineSkinData::TQELTimelineSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TQELTimelineSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    timeline_keys::Keys.Load(*this, IniFile, IDName);
}

void TQELTimelineSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    // Writes the base class's values before the colours, the order in which LoadFromFile reads
    // them.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    timeline_keys::Keys.Save(*this, IniFile, IDName);
}
