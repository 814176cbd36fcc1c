/*
 * Transfers the border geometry, foot rectangle and transparent colour of a relationTV skin record
 * to and from an INI file. The key table is the only place that links key strings to fields;
 * LoadFromFile and SaveToFile hand it the object, the file and IDName after the base class has
 * done its own part.
 */
#include "controls/TKVDRelationTVSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace relation_tv_keys
{
using T = TspSkinKeyTable<TKVDRelationTVSkinData>;
// The four sides have the same six entries each, a rectangle, a client rectangle and four points,
// so 4 * 6 = 24, plus FootRect and TransparentColor. The letter before "Point" tells the side:
// RTLPoint belongs to the Left group and LTRPoint to the Right one. Swapping two such names still
// compiles, since both fields are POINTs.
const T Keys{
    {
        T::Rect("LeftRect", &TKVDRelationTVSkinData::LeftRect),
        T::Rect("LeftClRect", &TKVDRelationTVSkinData::LeftClRect),
        T::Point("LTLPoint", &TKVDRelationTVSkinData::LTLPoint),
        T::Point("RTLPoint", &TKVDRelationTVSkinData::RTLPoint),
        T::Point("LBLPoint", &TKVDRelationTVSkinData::LBLPoint),
        T::Point("RBLPoint", &TKVDRelationTVSkinData::RBLPoint),
        T::Rect("TopRect", &TKVDRelationTVSkinData::TopRect),
        T::Rect("TopClRect", &TKVDRelationTVSkinData::TopClRect),
        T::Point("LTTPoint", &TKVDRelationTVSkinData::LTTPoint),
        T::Point("RTTPoint", &TKVDRelationTVSkinData::RTTPoint),
        T::Point("LBTPoint", &TKVDRelationTVSkinData::LBTPoint),
        T::Point("RBTPoint", &TKVDRelationTVSkinData::RBTPoint),
        T::Rect("RightRect", &TKVDRelationTVSkinData::RightRect),
        T::Rect("RightClRect", &TKVDRelationTVSkinData::RightClRect),
        T::Point("LTRPoint", &TKVDRelationTVSkinData::LTRPoint),
        T::Point("RTRPoint", &TKVDRelationTVSkinData::RTRPoint),
        T::Point("LBRPoint", &TKVDRelationTVSkinData::LBRPoint),
        T::Point("RBRPoint", &TKVDRelationTVSkinData::RBRPoint),
        T::Rect("BottomRect", &TKVDRelationTVSkinData::BottomRect),
        T::Rect("BottomClRect", &TKVDRelationTVSkinData::BottomClRect),
        T::Point("LTBPoint", &TKVDRelationTVSkinData::LTBPoint),
        T::Point("RTBPoint", &TKVDRelationTVSkinData::RTBPoint),
        T::Point("LBBPoint", &TKVDRelationTVSkinData::LBBPoint),
        T::Point("RBBPoint", &TKVDRelationTVSkinData::RBBPoint),
        T::Rect("FootRect", &TKVDRelationTVSkinData::FootRect),
        T::Int("TransparentColor", &TKVDRelationTVSkinData::TransparentColor),
    },
};
} // namespace relation_tv_keys
} // namespace

TKVDRelationTVSkinData::TKVDRelationTVSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TKVDRelationTVSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    relation_tv_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDRelationTVSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    // Mirrors LoadFromFile: the base part goes first here too, and leaving it out would write only
    // the keys of the table above.
    TspDataSkinCustomControl::SaveToFile(IniFile);
    relation_tv_keys::Keys.Save(*this, IniFile, IDName);
}
