/*
 * Moves the eight settings of a traffic graph between the object and an ini file through one table
 * of key names and member pointers, which loading and saving share, after the base class has
 * handled its own part.
 */
#include "controls/TKVDTraffGraphicSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace traff_graphic_keys
{
using T = TspSkinKeyTable<TKVDTraffGraphicSkinData>;
// Each third argument equals the member's initializer in the header, so a default has to be
// changed in both places. FontColor has none and starts at 0 there.
const T Keys{
    {
        T::Text("FontName", &TKVDTraffGraphicSkinData::FontName, "Arial"),
        T::Styles("FontStyle", &TKVDTraffGraphicSkinData::FontStyle),
        T::Int("FontHeight", &TKVDTraffGraphicSkinData::FontHeight, 14),
        T::Int("FontColor", &TKVDTraffGraphicSkinData::FontColor),
        T::Int("AxisColor", &TKVDTraffGraphicSkinData::AxisColor, 32768),
        T::Int("AxisWidth", &TKVDTraffGraphicSkinData::AxisWidth, 1),
        T::Int("GridColor", &TKVDTraffGraphicSkinData::GridColor, 8421504),
        T::Int("GridWidth", &TKVDTraffGraphicSkinData::GridWidth, 1),
    },
};
} // namespace traff_graphic_keys
} // namespace

TKVDTraffGraphicSkinData::TKVDTraffGraphicSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TKVDTraffGraphicSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    traff_graphic_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDTraffGraphicSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    traff_graphic_keys::Keys.Save(*this, IniFile, IDName);
}
