#include "controls/TQELSelectionSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TQELSelectionSkinData>;
const T Keys{
    {
        T::Rect("ActivedRect", &TQELSelectionSkinData::ActivedRect),
        T::Rect("DisabledRect", &TQELSelectionSkinData::DisabledRect),
        T::Int("FadeColor", &TQELSelectionSkinData::FadeColor),
        T::Int("SelectFadeColor", &TQELSelectionSkinData::SelectFadeColor),
        T::Int("DisabledFadeColor", &TQELSelectionSkinData::DisabledFadeColor),
    },
};
} // namespace

TQELSelectionSkinData::TQELSelectionSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TQELSelectionSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TQELSelectionSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
