#pragma once
// The wiring of one card: each connection between its filters (tuner, TV audio, crossbar, capture
// filter, encoder) has a medium of its own, made from the card's device path, so pins of one card
// connect only to each other and never to another card's.

#include "dshow/graph/KsInterfaces.h"

#include <string>

namespace dshow::devices
{
enum class CardConnection : DWORD
{
    TunerVideo = 1,   // tuner picture -> crossbar tuner input
    TunerAudio = 2,   // tuner sound -> TV audio input
    TVAudioOut = 3,   // TV audio output -> crossbar audio tuner input
    DecoderVideo = 4, // crossbar video output -> capture filter analog video input
    DecoderAudio = 5, // crossbar audio output -> capture filter analog audio input
    EncoderVideo = 6, // capture pin -> hardware encoder input
    // The crossbar's connectors at the back of the card: no filter is wired to them, and no other
    // card's tuner or TV audio can be connected there.
    CompositeIn = 7,
    SVideoIn = 8,
    AudioLineIn = 9,
};

REGPINMEDIUM CardMedium(const std::string& devicePath, CardConnection connection);
} // namespace dshow::devices
