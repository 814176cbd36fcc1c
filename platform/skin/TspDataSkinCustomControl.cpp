/*
 * Second level of the record chain: it adds the corner points, client rectangle and stretch
 * settings to the root's keys. Loading and saving each run the root's step first and then this
 * level's table, and further records derive from this class and extend the chain in the same way.
 */
#include "skin/TspDataSkinCustomControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace custom_control_keys
{
using T = TspSkinKeyTable<TspDataSkinCustomControl>;
// Entries without a third argument leave the default for a missing key to the table's own factory.
const T Keys{
    {
        T::Point("lefttoppoint", &TspDataSkinCustomControl::LTPoint),
        T::Point("righttoppoint", &TspDataSkinCustomControl::RTPoint),
        T::Point("leftbottompoint", &TspDataSkinCustomControl::LBPoint),
        T::Point("rightbottompoint", &TspDataSkinCustomControl::RBPoint),
        T::Rect("clientrect", &TspDataSkinCustomControl::ClRect),
        T::Bool("leftstretch", &TspDataSkinCustomControl::LeftStretch),
        T::Bool("topstretch", &TspDataSkinCustomControl::TopStretch),
        T::Bool("rightstretch", &TspDataSkinCustomControl::RightStretch),
        T::Bool("bottomstretch", &TspDataSkinCustomControl::BottomStretch),
        T::Bool("stretcheffect", &TspDataSkinCustomControl::StretchEffect),
        T::Stretch("stretchtype", &TspDataSkinCustomControl::StretchType),
    },
};
} // namespace custom_control_keys
} // namespace

TspDataSkinCustomControl::TspDataSkinCustomControl(const String& AIDName) : TspDataSkinControl(AIDName) {}

void TspDataSkinCustomControl::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinControl::LoadFromFile(IniFile);
    custom_control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinCustomControl::SaveToFile(TCustomIniFile* IniFile)
{
    // The root erases the section before writing, so calling it after the save below would wipe
    // this level's keys.
    TspDataSkinControl::SaveToFile(IniFile);
    custom_control_keys::Keys.Save(*this, IniFile, IDName);
}
