#pragma once
// The media-type converter: turns a capture pin's media type and the device's sound type into the
// stream kind, the format settings objects and the format texts, and configures the preview and
// capture buffers and the record file for them. Plain code, embedded by value in its owner (the
// tuner control, the analog server's engine) and never copied; it holds no lock.
//
// Format blocks come from devices: a block shorter than the structure it claims to hold is not
// read (DV 32 bytes, VIDEOINFOHEADER 88, VIDEOINFOHEADER2 112, WAVEFORMATEX 18), and a sequence
// header is copied only as far as both the 400-byte store and the block reach.
//
// A format object that refuses the sound header, or a record file that refuses the MPEG family's
// default sound settings, fails the operation (false): no COM error leaves the converter.

#include "dshow/graph/AmMediaType.h"
#include "media/buffer/QELPelliq.h"
#include "media/core/QELDurnak3.h"
#include "media/ts/TSDemuxerInterfaces.h"
#include "media/videofile/QELTamrin3.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr LONG MT_STREAM_ELEMENTARY = 0;
constexpr LONG MT_STREAM_PROGRAM = 1;
constexpr LONG MT_STREAM_TRANSPORT = 2;
constexpr LONG MT_STREAM_DV = 3;

class MTConverter
{
public:
    static constexpr std::size_t SequenceHeaderStore = 400;

    MTConverter();
    MTConverter(const MTConverter&) = delete;
    MTConverter& operator=(const MTConverter&) = delete;

    // Every video and audio field to 0, false or none, the stream kind included; frees nothing.
    void Reset();
    bool SetMediaTypeVideo(const AM_MEDIA_TYPE* mt);
    bool SetMediaTypeAudio(const AM_MEDIA_TYPE* mt);
    bool FillVideoFormat(IQELVideoFormat* format);
    bool FillAudioFormat(IQELAudioFormat* format);

    // The transport-stream arguments: with transportStream set and a demultiplexer given, the
    // receiver gets a demultiplexer output that follows the stream's first programme. The stream
    // identifiers are not used.
    bool SetPreviewParams(IQELVideoReceiver* receiver, IQELVideoSource* source, ULONG videoStreamId = 0,
                          ULONG audioStreamId = 0, bool transportStream = false, ITSDemuxer* demuxer = nullptr);
    bool SetCaptureParams(ITamrin3* file, IQELVideoReceiver* receiver, IQELVideoSource* source, ULONG videoStreamId = 0,
                          ULONG audioStreamId = 0, bool transportStream = false, ITSDemuxer* demuxer = nullptr);

    // Nothing happens when text is null.
    void GetVideoFormatString(std::string* text) const;
    void GetAudioFormatString(std::string* text) const;

    // The held format, read by the owner.
    LONG StreamKind() const { return FStreamKind; }
    bool VideoValid() const { return FVideoValid; }
    double FrameRate() const { return FFrameRate; }
    LONG ColorSpace() const { return FColorSpace; }
    LONG Width() const { return FWidth; }
    LONG Height() const { return FHeight; }
    LONG FourCC() const { return FFourCC; }
    LONG Bitrate() const { return FBitrate; }
    LONG AspectX() const { return FAspectX; }
    LONG AspectY() const { return FAspectY; }
    LONG InternalCodecType() const { return FCodecType; }
    bool AudioValid() const { return FAudioValid; }
    LONG SampleRate() const { return FSampleRate; }
    LONG BitsPerSample() const { return FBits; }
    LONG Channels() const { return FChannels; }

    // The sequence-header store: the sample pump reads it and may put a header of the stream in
    // it (cut to the store).
    const BYTE* SequenceHeader() const { return FSequenceHeader; }
    std::size_t SequenceHeaderLength() const { return FSequenceHeaderLength; }
    void SetSequenceHeader(const BYTE* bytes, std::size_t length);

private:
    enum class AudioFill
    {
        Filled,
        NoHeader,
        Refused, // the format object refused the header
    };
    AudioFill FillAudio(IQELAudioFormat* format);
    bool ReadVideoInfo(const AM_MEDIA_TYPE& mt);
    bool ReadVideoInfo2(const AM_MEDIA_TYPE& mt);
    bool FinishVideoHeader(const AM_MEDIA_TYPE& mt, const BITMAPINFOHEADER& bmi, REFERENCE_TIME atpf, DWORD bitRate,
                           LONG aspectX, LONG aspectY);
    void SubtypeColorSpace(const GUID& subtype, bool bottomUp);
    void SubtypeFourCC(const GUID& subtype);
    void CopySequenceHeader(const AM_MEDIA_TYPE& mt, std::size_t lengthAt, std::size_t bytesAt);
    bool CaptureWithFormats(ITamrin3* file, IQELVideoReceiver* receiver, IQELVideoSource* source, int family);
    static bool AttachFollower(IQELVideoReceiver* receiver, bool transportStream, ITSDemuxer* demuxer);

    // Video.
    double FFrameRate = 0.0;
    LONG FColorSpace = 0;
    LONG FWidth = 0;
    LONG FHeight = 0;
    LONG FFourCC = 0;
    LONG FBitrate = 0;
    LONG FAspectX = 0;
    LONG FAspectY = 0;
    LONG FCodecType = 0;
    LONG FStreamKind = MT_STREAM_ELEMENTARY;
    bool FVideoValid = false;
    bool FLowerCaseDivx = false;
    BYTE FSequenceHeader[SequenceHeaderStore] = {};
    std::size_t FSequenceHeaderLength = 0;
    // Audio.
    std::vector<BYTE> FAudioHeader;
    LONG FSampleRate = 0;
    LONG FBits = 0;
    LONG FChannels = 0;
    bool FAudioValid = false;
};
