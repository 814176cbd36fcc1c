#include "skin/TspDataSkinCheckListBox.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinCheckListBox>;
const T Keys{
    {
        T::Rect("checkimagerect", &TspDataSkinCheckListBox::CheckImageRect),
        T::Rect("uncheckimagerect", &TspDataSkinCheckListBox::UnCheckImageRect),
    },
};
} // namespace

TspDataSkinCheckListBox::TspDataSkinCheckListBox(const String& AIDName) : TspDataSkinListBox(AIDName)
{
}

void TspDataSkinCheckListBox::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinListBox::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinCheckListBox::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinListBox::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
