/*
 * Loads and saves the root part of a skin record. One table pairs key names with members and
 * serves both directions, so an entry added there is read and written alike.
 */
#include "skin/TspDataSkinControl.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace control_keys
{
using T = TspSkinKeyTable<TspDataSkinControl>;
const T Keys{
    {
        T::Int("pictureindex", &TspDataSkinControl::PictureIndex, -1),
        T::Int("maskpictureindex", &TspDataSkinControl::MaskPictureIndex, -1),
        T::Int("cursorindex", &TspDataSkinControl::CursorIndex, -1),
        T::Rect("skinrect", &TspDataSkinControl::SkinRect),
    },
};
} // namespace control_keys
} // namespace

TspDataSkinControl::TspDataSkinControl(const String& AIDName) : IDName(AIDName) {}

void TspDataSkinControl::LoadFromFile(TCustomIniFile* IniFile)
{
    control_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinControl::SaveToFile(TCustomIniFile* IniFile)
{
    // Must precede every write: it also drops stale keys the record does not know.
    IniFile->EraseSection(IDName);
    control_keys::Keys.Save(*this, IniFile, IDName);
}
