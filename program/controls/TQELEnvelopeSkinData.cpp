/*
 * Reads and writes the six colours of an envelope skin object through one table of key names,
 * after the base class has handled its own part.
 */
#include "controls/TQELEnvelopeSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace envelope_keys
{
using T = TspSkinKeyTable<TQELEnvelopeSkinData>;
// Each entry ties a key name to the field it fills. Load and save share the table, so a colour
// added to the class needs one entry here, and renaming a key cuts off values already stored under
// it.
const T Keys{
    {
        T::Int("LineColor", &TQELEnvelopeSkinData::LineColor),
        T::Int("DisabledLineColor", &TQELEnvelopeSkinData::DisabledLineColor),
        T::Int("SelectedLineColor", &TQELEnvelopeSkinData::SelectedLineColor),
        T::Int("PointColor", &TQELEnvelopeSkinData::PointColor),
        T::Int("DisabledPointColor", &TQELEnvelopeSkinData::DisabledPointColor),
        T::Int("SelectedPointColor", &TQELEnvelopeSkinData::SelectedPointColor),
    },
};
} // namespace envelope_keys
} // namespace

TQELEnvelopeSkinData::TQELEnvelopeSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TQELEnvelopeSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    envelope_keys::Keys.Load(*this, IniFile, IDName);
}

void TQELEnvelopeSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    envelope_keys::Keys.Save(*this, IniFile, IDName);
}
