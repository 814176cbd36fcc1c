/*
 * Transfers the pictures, corner points and wave colour of an audio selection to and from an ini
 * file. The class extends another selection record, whose LoadFromFile and SaveToFile run first,
 * so one call on this class covers both levels. The table below holds pointers to members instead
 * of values, which lets one constant table work on whichever object is passed to it.
 */
#include "controls/TQELAudioSelectionSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace audio_selection_keys
{
using T = TspSkinKeyTable<TQELAudioSelectionSkinData>;
// The entries follow a grid: three shapes with four rectangles each, then the same three shapes
// with four corner points each, and one colour, 25 in all. A further shape therefore needs eight
// entries here and eight members in the header. The text of a key is separate from the member
// name, so renaming a member leaves the key in existing ini files valid as long as the string is
// kept.
const T Keys{
    {
        T::Rect("LeftOpenRect", &TQELAudioSelectionSkinData::LeftOpenRect),
        T::Rect("LeftOpenClientRect", &TQELAudioSelectionSkinData::LeftOpenClientRect),
        T::Rect("LeftOpenSelectedRect", &TQELAudioSelectionSkinData::LeftOpenSelectedRect),
        T::Rect("LeftOpenDisabledRect", &TQELAudioSelectionSkinData::LeftOpenDisabledRect),
        T::Rect("ClosedRect", &TQELAudioSelectionSkinData::ClosedRect),
        T::Rect("ClosedClientRect", &TQELAudioSelectionSkinData::ClosedClientRect),
        T::Rect("ClosedSelectedRect", &TQELAudioSelectionSkinData::ClosedSelectedRect),
        T::Rect("ClosedDisabledRect", &TQELAudioSelectionSkinData::ClosedDisabledRect),
        T::Rect("RightOpenRect", &TQELAudioSelectionSkinData::RightOpenRect),
        T::Rect("RightOpenClientRect", &TQELAudioSelectionSkinData::RightOpenClientRect),
        T::Rect("RightOpenSelectedRect", &TQELAudioSelectionSkinData::RightOpenSelectedRect),
        T::Rect("RightOpenDisabledRect", &TQELAudioSelectionSkinData::RightOpenDisabledRect),
        T::Point("LTLOPoint", &TQELAudioSelectionSkinData::LTLOPoint),
        T::Point("RTLOPoint", &TQELAudioSelectionSkinData::RTLOPoint),
        T::Point("LBLOPoint", &TQELAudioSelectionSkinData::LBLOPoint),
        T::Point("RBLOPoint", &TQELAudioSelectionSkinData::RBLOPoint),
        T::Point("LTCPoint", &TQELAudioSelectionSkinData::LTCPoint),
        T::Point("RTCPoint", &TQELAudioSelectionSkinData::RTCPoint),
        T::Point("LBCPoint", &TQELAudioSelectionSkinData::LBCPoint),
        T::Point("RBCPoint", &TQELAudioSelectionSkinData::RBCPoint),
        T::Point("LTROPoint", &TQELAudioSelectionSkinData::LTROPoint),
        T::Point("RTROPoint", &TQELAudioSelectionSkinData::RTROPoint),
        T::Point("LBROPoint", &TQELAudioSelectionSkinData::LBROPoint),
        T::Point("RBROPoint", &TQELAudioSelectionSkinData::RBROPoint),
        T::Int("WaveColor", &TQELAudioSelectionSkinData::WaveColor),
    },
};
} // namespace audio_selection_keys
} // namespace

TQELAudioSelectionSkinData::TQELAudioSelectionSkinData(const String& AIDName) : TQELSelectionSkinData(AIDName) {}

void TQELAudioSelectionSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TQELSelectionSkinData::LoadFromFile(IniFile);
    audio_selection_keys::Keys.Load(*this, IniFile, IDName);
}

void TQELAudioSelectionSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TQELSelectionSkinData::SaveToFile(IniFile);
    audio_selection_keys::Keys.Save(*this, IniFile, IDName);
}
