/*
 * Adds the checked and unchecked box pictures to what a list box record loads and saves, using one
 * key table for both directions.
 */
#include "skin/TspDataSkinCheckListBox.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace check_list_box_keys
{
using T = TspSkinKeyTable<TspDataSkinCheckListBox>;
const T Keys{
    {
        T::Rect("checkimagerect", &TspDataSkinCheckListBox::CheckImageRect),
        T::Rect("uncheckimagerect", &TspDataSkinCheckListBox::UnCheckImageRect),
    },
};
} // namespace check_list_box_keys
} // namespace

TspDataSkinCheckListBox::TspDataSkinCheckListBox(const String& AIDName) : TspDataSkinListBox(AIDName) {}

void TspDataSkinCheckListBox::LoadFromFile(TCustomIniFile* IniFile)
{
    // Goes through the list box class, not the common base: calling the common base directly would
    // skip the list box's own step.
    TspDataSkinListBox::LoadFromFile(IniFile);
    check_list_box_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinCheckListBox::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinListBox::SaveToFile(IniFile);
    check_list_box_keys::Keys.Save(*this, IniFile, IDName);
}
