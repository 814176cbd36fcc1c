#include "controls/TKVDBoundlessSliderSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TKVDBoundlessSliderSkinData>;
const T Keys{
    {
        T::Rect("ThumbRect", &TKVDBoundlessSliderSkinData::ThumbRect),
        T::Point("ThumbLT", &TKVDBoundlessSliderSkinData::ThumbLT),
        T::Point("ThumbRB", &TKVDBoundlessSliderSkinData::ThumbRB),
        T::Rect("ProgressArea", &TKVDBoundlessSliderSkinData::ProgressArea),
    },
};
} // namespace

TKVDBoundlessSliderSkinData::TKVDBoundlessSliderSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TKVDBoundlessSliderSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TKVDBoundlessSliderSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
