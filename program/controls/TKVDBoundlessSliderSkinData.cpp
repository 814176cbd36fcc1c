/*
 * Reads and writes the marquee bar's skin record through one key table, after the base class has
 * handled its own keys.
 */
#include "controls/TKVDBoundlessSliderSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace boundless_slider_keys
{
using T = TspSkinKeyTable<TKVDBoundlessSliderSkinData>;
// Load and Save both walk this table, so an entry added here is read and written alike; renaming a
// key loses the value in existing skins.
const T Keys{
    {
        T::Rect("ThumbRect", &TKVDBoundlessSliderSkinData::ThumbRect),
        T::Point("ThumbLT", &TKVDBoundlessSliderSkinData::ThumbLT),
        T::Point("ThumbRB", &TKVDBoundlessSliderSkinData::ThumbRB),
        T::Rect("ProgressArea", &TKVDBoundlessSliderSkinData::ProgressArea),
    },
};
} // namespace boundless_slider_keys
} // namespace

TKVDBoundlessSliderSkinData::TKVDBoundlessSliderSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TKVDBoundlessSliderSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    boundless_slider_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDBoundlessSliderSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    boundless_slider_keys::Keys.Save(*this, IniFile, IDName);
}
