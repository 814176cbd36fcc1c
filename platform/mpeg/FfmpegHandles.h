#pragma once
// Owning holders for FFmpeg's objects, so each one is freed once on all paths. The deleters are
// defined in the library, so a header holding one needs no FFmpeg header of its own.

#include <memory>

struct AVPacket;
struct AVFrame;
struct AVCodecContext;
struct AVFormatContext;
struct AVIOContext;
struct SwsContext;
struct SwrContext;

namespace mpeg
{
struct PacketRelease
{
    void operator()(AVPacket* packet) const;
};
struct FrameRelease
{
    void operator()(AVFrame* frame) const;
};
struct CodecContextRelease
{
    void operator()(AVCodecContext* context) const;
};
// A context that avformat_open_input opened: closed with its input.
struct InputFormatRelease
{
    void operator()(AVFormatContext* context) const;
};
// A context for writing (avformat_alloc_output_context2), or one allocated and not yet opened.
// Its I/O context is left alone: the caller's (see IoContextRelease).
struct OutputFormatRelease
{
    void operator()(AVFormatContext* context) const;
};
// A custom I/O context (avio_alloc_context), with the buffer it was given or grew to.
struct IoContextRelease
{
    void operator()(AVIOContext* context) const;
};
struct ScalerRelease
{
    void operator()(SwsContext* context) const;
};
struct ResamplerRelease
{
    void operator()(SwrContext* context) const;
};

using PacketPtr = std::unique_ptr<AVPacket, PacketRelease>;
using FramePtr = std::unique_ptr<AVFrame, FrameRelease>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextRelease>;
using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatRelease>;
using OutputFormatPtr = std::unique_ptr<AVFormatContext, OutputFormatRelease>;
using IoContextPtr = std::unique_ptr<AVIOContext, IoContextRelease>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerRelease>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerRelease>;

// A new empty packet or frame; null when the memory cannot be had.
PacketPtr NewPacket();
FramePtr NewFrame();
} // namespace mpeg
