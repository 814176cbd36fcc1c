#include "controls/TQELTimelineSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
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
} // namespace

TQELTimelineSkinData::TQELTimelineSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TQELTimelineSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TQELTimelineSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
