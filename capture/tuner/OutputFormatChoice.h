#pragma once
// The output-format choice of an analog tuner: of the formats its server offers, a program stream
// is preferred to a transport stream, and a transport stream to elementary video; among
// elementary formats wider than high the largest picture wins, a tie going to the lower colour
// space (compared with the first format's, without bit 31). The chosen index is put into the
// server's deviceOutputNum; the converter is left holding the last format it read.

#include "common/MTConverter.h"
#include "common/QELVantorDevice.h"

namespace tuner
{
// The index chosen and put; 0 and nothing put when the server offers no format.
ULONG ChooseOutputFormat(IQELVantorDevice* device, MTConverter& converter);

// The server's own media-type record of its current output format (no COM object: not released).
const AM_MEDIA_TYPE* OutputMediaType(IQELVantorDevice* device);
const AM_MEDIA_TYPE* OutputAudioMediaType(IQELVantorDevice* device);
} // namespace tuner
