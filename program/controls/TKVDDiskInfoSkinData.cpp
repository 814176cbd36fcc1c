/*
 * Loads and saves the disk-space bar's skin record: the base class's keys first, then the font and
 * the piece rectangles from one table, both under the same IDName.
 */
#include "controls/TKVDDiskInfoSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace disk_info_keys
{
using T = TspSkinKeyTable<TKVDDiskInfoSkinData>;
// "Arial" and 14 are also the member initialisers in the class. Change both places together, or a
// record that was never loaded will differ from one whose skin leaves the keys out. The four font
// keys are in lower case, unlike the rectangles; keep the spelling as it is, since skins are
// written with it.
const T Keys{
    {
        T::Text("fontname", &TKVDDiskInfoSkinData::FontName, "Arial"),
        T::Int("fontheight", &TKVDDiskInfoSkinData::FontHeight, 14),
        T::Styles("fontstyle", &TKVDDiskInfoSkinData::FontStyle),
        T::Int("fontcolor", &TKVDDiskInfoSkinData::FontColor),
        T::Rect("UsedLRect", &TKVDDiskInfoSkinData::UsedLRect),
        T::Rect("UsedMRect", &TKVDDiskInfoSkinData::UsedMRect),
        T::Rect("UsedRRect", &TKVDDiskInfoSkinData::UsedRRect),
        T::Rect("FreeLRect", &TKVDDiskInfoSkinData::FreeLRect),
        T::Rect("FreeMRect", &TKVDDiskInfoSkinData::FreeMRect),
        T::Rect("FreeRRect", &TKVDDiskInfoSkinData::FreeRRect),
        T::Rect("RemainingLRect", &TKVDDiskInfoSkinData::RemainingLRect),
        T::Rect("RemainingMRect", &TKVDDiskInfoSkinData::RemainingMRect),
        T::Rect("RemainingRRect", &TKVDDiskInfoSkinData::RemainingRRect),
        T::Rect("LegendUsedRect", &TKVDDiskInfoSkinData::LegendUsedRect),
        T::Rect("LegendFreeRect", &TKVDDiskInfoSkinData::LegendFreeRect),
        T::Rect("LegendRemainingRect", &TKVDDiskInfoSkinData::LegendRemainingRect),
    },
};
} // namespace disk_info_keys
} // namespace

TKVDDiskInfoSkinData::TKVDDiskInfoSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TKVDDiskInfoSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    disk_info_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDDiskInfoSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    disk_info_keys::Keys.Save(*this, IniFile, IDName);
}
