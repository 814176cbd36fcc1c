/*
 * Hands each FFmpeg object to the release call that matches how it was made; unique_ptr runs a
 * deleter only for a non-null pointer. Calls that take an address clear just the deleter's own
 * copy of the pointer.
 */
#include "mpeg/FfmpegHandles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace mpeg
{
void PacketRelease::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void FrameRelease::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void CodecContextRelease::operator()(AVCodecContext* context) const
{
    avcodec_free_context(&context);
}

void InputFormatRelease::operator()(AVFormatContext* context) const
{
    avformat_close_input(&context);
}

void OutputFormatRelease::operator()(AVFormatContext* context) const
{
    avformat_free_context(context);
}

void IoContextRelease::operator()(AVIOContext* context) const
{
    // avio_context_free leaves the buffer alone, so it goes first, through the context's current
    // pointer, since FFmpeg may have replaced the one passed in.
    av_freep(&context->buffer);
    avio_context_free(&context);
}

void ScalerRelease::operator()(SwsContext* context) const
{
    sws_freeContext(context);
}

void ResamplerRelease::operator()(SwrContext* context) const
{
    swr_free(&context);
}

PacketPtr NewPacket()
{
    return PacketPtr(av_packet_alloc());
}

FramePtr NewFrame()
{
    return FramePtr(av_frame_alloc());
}
} // namespace mpeg
