#include "skin/TspDataSkinPopupWindow.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
using T = TspSkinKeyTable<TspDataSkinPopupWindow>;
const T Keys{
    {
        T::Int("bgcolor", &TspDataSkinPopupWindow::BGColor, 16777215),
    },
};
} // namespace

TspDataSkinPopupWindow::TspDataSkinPopupWindow(const String& AIDName) : TspDataSkinCustomControl(AIDName)
{
}

void TspDataSkinPopupWindow::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinPopupWindow::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    Keys.Save(*this, IniFile, IDName);
}
