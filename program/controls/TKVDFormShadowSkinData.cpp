/*
 * Loads and saves the shadow record in two steps, the base class's keys first and then the five of
 * its own, both with the same ini file. One static table ties key names to members, so a key added
 * there takes part in loading and saving alike.
 */
#include "controls/TKVDFormShadowSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace form_shadow_keys
{
using T = TspSkinKeyTable<TKVDFormShadowSkinData>;
// The -1 repeats the member's initial value in the class; change both together.
const T Keys{
    {
        T::Int("FormImageIndex", &TKVDFormShadowSkinData::FormImageIndex, -1),
        T::Int("LeftSpacing", &TKVDFormShadowSkinData::LeftSpacing),
        T::Int("TopSpacing", &TKVDFormShadowSkinData::TopSpacing),
        T::Int("RightSpacing", &TKVDFormShadowSkinData::RightSpacing),
        T::Int("BottomSpacing", &TKVDFormShadowSkinData::BottomSpacing),
    },
};
} // namespace form_shadow_keys
} // namespace

TKVDFormShadowSkinData::TKVDFormShadowSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TKVDFormShadowSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    form_shadow_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDFormShadowSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    form_shadow_keys::Keys.Save(*this, IniFile, IDName);
}
