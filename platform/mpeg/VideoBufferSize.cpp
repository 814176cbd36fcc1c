/*
 * Passes the buffer size and peak rate to the muxer as a CPB properties record attached to the
 * stream as side data.
 */
#include "mpeg/VideoBufferSize.h"

#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace mpeg
{
bool SetVideoBufferSize(AVStream* stream, int bits, int64_t maxBitRate)
{
    std::size_t size = 0;
    AVCPBProperties* properties = av_cpb_properties_alloc(&size);
    if (!properties)
        return false;
    properties->buffer_size = bits;
    properties->max_bitrate = maxBitRate;
    auto* data = reinterpret_cast<std::uint8_t*>(properties);
    // The stream owns the record only once this succeeds; after a failure it is still ours to
    // free.
    if (av_stream_add_side_data(stream, AV_PKT_DATA_CPB_PROPERTIES, data, size) < 0)
    {
        av_free(properties);
        return false;
    }
    return true;
}
} // namespace mpeg
