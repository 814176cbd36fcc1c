/*
 * Loads and saves the time spin edit's record: the edit keys through the base class, then two
 * names of other skin records through one shared key table.
 */
#include "controls/TKVDMaskSpinSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace mask_spin_keys
{
using T = TspSkinKeyTable<TKVDMaskSpinSkinData>;
// The default names repeat the members' initial values in the class, so a change here belongs
// there too.
const T Keys{
    {
        T::Text("SkinUpDownName", &TKVDMaskSpinSkinData::SkinUpDownName, "vupdown"),
        T::Text("SkinButtonName", &TKVDMaskSpinSkinData::SkinButtonName, "resizebutton"),
    },
};
} // namespace mask_spin_keys
} // namespace

TKVDMaskSpinSkinData::TKVDMaskSpinSkinData(const String& AIDName) : TspDataSkinEditControl(AIDName) {}

void TKVDMaskSpinSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinEditControl::LoadFromFile(IniFile);
    mask_spin_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDMaskSpinSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinEditControl::SaveToFile(IniFile);
    mask_spin_keys::Keys.Save(*this, IniFile, IDName);
}
