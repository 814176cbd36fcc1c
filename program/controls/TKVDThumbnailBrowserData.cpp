/*
 * Exchanges the skin record of a thumbnail browser with an INI file. The record has three groups
 * of keys, prefixed PT, PL and PWI, followed by fonts, two text intervals and the names of the
 * skin data for two buttons. A single table describes these keys for both directions; LoadFromFile
 * and SaveToFile add only the base class call before it and the choice of object and IDName.
 */
#include "controls/TKVDThumbnailBrowserData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace thumbnail_browser_data_keys
{
using T = TspSkinKeyTable<TKVDThumbnailBrowserData>;
// The groups are not symmetrical. PT and PL have 18 geometry keys each, six rectangles with two
// points apiece, while PWI has nine, with no text rectangles and no font keys. PL has two fonts,
// the second marked by a trailing 1, and PT has one. Point names do not follow one pattern either:
// those after the active item rectangle contain SA, but those after the active text rectangle
// contain AT. Copy a neighbouring entry with care, as a wrong POINT member compiles just as well.
const T Keys{
    {
        T::Rect("PTItemRect", &TKVDThumbnailBrowserData::PTItemRect),
        T::Point("PTLTIPoint", &TKVDThumbnailBrowserData::PTLTIPoint),
        T::Point("PTRBIPoint", &TKVDThumbnailBrowserData::PTRBIPoint),
        T::Rect("PTSelectItemRect", &TKVDThumbnailBrowserData::PTSelectItemRect),
        T::Point("PTLTSIPoint", &TKVDThumbnailBrowserData::PTLTSIPoint),
        T::Point("PTRBSIPoint", &TKVDThumbnailBrowserData::PTRBSIPoint),
        T::Rect("PTActiveItemRect", &TKVDThumbnailBrowserData::PTActiveItemRect),
        T::Point("PTLTSAPoint", &TKVDThumbnailBrowserData::PTLTSAPoint),
        T::Point("PTRBSAPoint", &TKVDThumbnailBrowserData::PTRBSAPoint),
        T::Rect("PTTextRect", &TKVDThumbnailBrowserData::PTTextRect),
        T::Point("PTLTTPoint", &TKVDThumbnailBrowserData::PTLTTPoint),
        T::Point("PTRBTPoint", &TKVDThumbnailBrowserData::PTRBTPoint),
        T::Rect("PTSelectTextRect", &TKVDThumbnailBrowserData::PTSelectTextRect),
        T::Point("PTLTSTPoint", &TKVDThumbnailBrowserData::PTLTSTPoint),
        T::Point("PTRBSTPoint", &TKVDThumbnailBrowserData::PTRBSTPoint),
        T::Rect("PTActiveTextRect", &TKVDThumbnailBrowserData::PTActiveTextRect),
        T::Point("PTLTATPoint", &TKVDThumbnailBrowserData::PTLTATPoint),
        T::Point("PTRBATPoint", &TKVDThumbnailBrowserData::PTRBATPoint),
        T::Rect("PLItemRect", &TKVDThumbnailBrowserData::PLItemRect),
        T::Point("PLLTIPoint", &TKVDThumbnailBrowserData::PLLTIPoint),
        T::Point("PLRBIPoint", &TKVDThumbnailBrowserData::PLRBIPoint),
        T::Rect("PLSelectItemRect", &TKVDThumbnailBrowserData::PLSelectItemRect),
        T::Point("PLLTSIPoint", &TKVDThumbnailBrowserData::PLLTSIPoint),
        T::Point("PLRBSIPoint", &TKVDThumbnailBrowserData::PLRBSIPoint),
        T::Rect("PLActiveItemRect", &TKVDThumbnailBrowserData::PLActiveItemRect),
        T::Point("PLLTSAPoint", &TKVDThumbnailBrowserData::PLLTSAPoint),
        T::Point("PLRBSAPoint", &TKVDThumbnailBrowserData::PLRBSAPoint),
        T::Rect("PLTextRect", &TKVDThumbnailBrowserData::PLTextRect),
        T::Point("PLLTTPoint", &TKVDThumbnailBrowserData::PLLTTPoint),
        T::Point("PLRBTPoint", &TKVDThumbnailBrowserData::PLRBTPoint),
        T::Rect("PLSelectTextRect", &TKVDThumbnailBrowserData::PLSelectTextRect),
        T::Point("PLLTSTPoint", &TKVDThumbnailBrowserData::PLLTSTPoint),
        T::Point("PLRBSTPoint", &TKVDThumbnailBrowserData::PLRBSTPoint),
        T::Rect("PLActiveTextRect", &TKVDThumbnailBrowserData::PLActiveTextRect),
        T::Point("PLLTATPoint", &TKVDThumbnailBrowserData::PLLTATPoint),
        T::Point("PLRBATPoint", &TKVDThumbnailBrowserData::PLRBATPoint),
        T::Rect("PWIItemRect", &TKVDThumbnailBrowserData::PWIItemRect),
        T::Point("PWILTIPoint", &TKVDThumbnailBrowserData::PWILTIPoint),
        T::Point("PWIRBIPoint", &TKVDThumbnailBrowserData::PWIRBIPoint),
        T::Rect("PWISelectItemRect", &TKVDThumbnailBrowserData::PWISelectItemRect),
        T::Point("PWILTSIPoint", &TKVDThumbnailBrowserData::PWILTSIPoint),
        T::Point("PWIRBSIPoint", &TKVDThumbnailBrowserData::PWIRBSIPoint),
        T::Rect("PWIActiveItemRect", &TKVDThumbnailBrowserData::PWIActiveItemRect),
        T::Point("PWILTSAPoint", &TKVDThumbnailBrowserData::PWILTSAPoint),
        T::Point("PWIRBSAPoint", &TKVDThumbnailBrowserData::PWIRBSAPoint),
        T::Text("PTFontName", &TKVDThumbnailBrowserData::PTFontName, "Arial"),
        T::Int("PTFontHeight", &TKVDThumbnailBrowserData::PTFontHeight, 14),
        T::Styles("PTFontStyle", &TKVDThumbnailBrowserData::PTFontStyle),
        T::Int("PTFontColor", &TKVDThumbnailBrowserData::PTFontColor),
        T::Text("PLFontName", &TKVDThumbnailBrowserData::PLFontName, "Arial"),
        T::Int("PLFontHeight", &TKVDThumbnailBrowserData::PLFontHeight, 14),
        T::Styles("PLFontStyle", &TKVDThumbnailBrowserData::PLFontStyle),
        T::Int("PLFontColor", &TKVDThumbnailBrowserData::PLFontColor),
        T::Text("PLFontName1", &TKVDThumbnailBrowserData::PLFontName1, "Arial"),
        T::Int("PLFontHeight1", &TKVDThumbnailBrowserData::PLFontHeight1, 14),
        T::Styles("PLFontStyle1", &TKVDThumbnailBrowserData::PLFontStyle1),
        T::Int("PLFontColor1", &TKVDThumbnailBrowserData::PLFontColor1),
        T::Int("FirstTextInterval", &TKVDThumbnailBrowserData::FirstTextInterval),
        T::Int("SecondTextInterval", &TKVDThumbnailBrowserData::SecondTextInterval),
        T::Text("LeftButtonSkinDataName", &TKVDThumbnailBrowserData::LeftButtonSkinDataName, "button"),
        T::Text("RightButtonSkinDataName", &TKVDThumbnailBrowserData::RightButtonSkinDataName, "button"),
    },
};
} // namespace thumbnail_browser_data_keys
} // namespace

// Hands the name on and loads nothing itself; the record gets its values from the file only when
// LoadFromFile is called.
TKVDThumbnailBrowserData::TKVDThumbnailBrowserData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

// Overwrites fields of this object directly, as the table receives it by *this and reaches each
// field through its member pointer.
void TKVDThumbnailBrowserData::LoadFromFile(TCustomIniFile* IniFile)
{
    // Without this call the override would skip whatever the base class reads for itself, and only
    // the keys in the table would be loaded.
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    thumbnail_browser_data_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDThumbnailBrowserData::SaveToFile(TCustomIniFile* IniFile)
{
    // The base class writes its own data first, matching the order used for loading.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    // Because this is the table LoadFromFile uses, a key renamed there changes for reading and
    // writing at once, and files saved earlier would still hold the old name.
    thumbnail_browser_data_keys::Keys.Save(*this, IniFile, IDName);
}
