/*
 * Ties a bevel record's two line colours to their text keys through one table, which loading and
 * saving both use after the base class's part.
 */
#include "skin/TspDataSkinBevel.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace bevel_keys
{
using T = TspSkinKeyTable<TspDataSkinBevel>;
// The colours equal the class's initialisers: 16777215 is 0xFFFFFF, white, and 8421504 is
// 0x808080, a mid grey.
const T Keys{
    {
        T::Int("lightcolor", &TspDataSkinBevel::LightColor, 16777215),
        T::Int("darkcolor", &TspDataSkinBevel::DarkColor, 8421504),
    },
};
} // namespace bevel_keys
} // namespace

TspDataSkinBevel::TspDataSkinBevel(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinBevel::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    bevel_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinBevel::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    bevel_keys::Keys.Save(*this, IniFile, IDName);
}
