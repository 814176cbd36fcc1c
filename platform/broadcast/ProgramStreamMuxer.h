#pragma once
// Muxes one MPEG-2 video and one MPEG audio stream into an MPEG-2 program stream in memory
// (libavformat's program-stream muxer).
#include <cstdint>
#include <vector>

#include "mpeg/FfmpegHandles.h"

namespace broadcast
{
class ProgramStreamMuxer
{
public:
    ProgramStreamMuxer(int width, int height, int frameRateNum, int frameRateDen);
    ~ProgramStreamMuxer();
    ProgramStreamMuxer(const ProgramStreamMuxer&) = delete;
    ProgramStreamMuxer& operator=(const ProgramStreamMuxer&) = delete;

    // Timestamps in 90 kHz units.
    void WriteVideo(const std::vector<uint8_t>& picture, int64_t pts, bool key);
    void WriteAudio(const std::vector<uint8_t>& frame, int64_t pts);
    // Moves out what the muxer has written so far.
    std::vector<uint8_t> TakeOutput();

private:
    void Write(int stream, const std::vector<uint8_t>& data, int64_t pts, bool key);
    static int WritePacket(void* opaque, uint8_t* buffer, int size);

    std::vector<uint8_t> FOutput;
    mpeg::IoContextPtr FIo; // the format's output; freed after it
    mpeg::OutputFormatPtr FFormat;
    mpeg::PacketPtr FPacket;
    bool FHeaderWritten = false;
};
} // namespace broadcast
