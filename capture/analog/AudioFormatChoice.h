#pragma once
// The sound format an analog graph tells its buffers about, out of what the sound pin offers: the
// highest rate up to 48000 Hz, then the most channels up to two, walking from the second format
// on against the values a new format object reports, and stopping at 44100 Hz stereo. The choice
// is not written to the device.

#include "common/MTConverter.h"
#include "dshow/graph/AmMediaType.h"

#include <cstddef>
#include <vector>

namespace analog
{
// The index of the chosen format (0 for one format or none); description is left describing it.
std::size_t ChooseAudioFormat(const std::vector<AM_MEDIA_TYPE*>& formats, MTConverter& description);
} // namespace analog
