#pragma once
// Writes uncompressed pictures and PCM sound as an MPEG-2 program stream: MPEG-2 video and
// MPEG-1 Layer II audio, encoded as they come on the caller's thread.

#include "media/core/FrameScaler.h"
#include "media/videofile/AvOutputFile.h"
#include "media/videofile/TamrinWriter.h"
#include "mpeg/FfmpegHandles.h"

#include <string>

struct AVCodecContext;
struct AVStream;
struct IQELUncompressedVideoFrame;
struct IQELAudioData;

namespace media
{
struct EncoderSettings
{
    double FrameRate = 25.0;
    int VideoBitrate = 6000000;
    int AspectX = 4;
    int AspectY = 3;
    bool WithAudio = true;
    int AudioBitrate = 192000;
};

class UncompressedEncoder : public TamrinWriter
{
public:
    UncompressedEncoder(std::string path, EncoderSettings settings);
    ~UncompressedEncoder() override;

    bool Start();

    bool Write(IUnknown* mediaObject) override;
    void MarkDiscontinuity() override;
    void Close() override;
    int Error() const override { return FError; }
    std::uint64_t FileSize() const override { return FFile.BytesWritten(); }

private:
    // Flushes the encoders and writes the end of the file.
    void Finish();
    bool OpenStreams(int width, int height);
    bool WriteVideo(IQELUncompressedVideoFrame* frame);
    bool WriteAudio(IQELAudioData* audio);
    bool Drain(AVCodecContext* codec, AVStream* stream);
    bool Fail(int error);
    void Release();

    std::string FPath;
    EncoderSettings FSettings;
    AvOutputFile FFile;
    mpeg::OutputFormatPtr FOut; // writes through FFile's I/O context
    mpeg::CodecContextPtr FVideo;
    mpeg::CodecContextPtr FAudio;
    AVStream* FVideoStream = nullptr; // owned by FOut
    AVStream* FAudioStream = nullptr;
    mpeg::FramePtr FPicture;
    mpeg::FramePtr FSound;
    mpeg::ResamplerPtr FResampler;
    int FResamplerRate = 0;
    int FResamplerChannels = 0;
    FrameScaler FScaler;
    bool FOpen = false;
    bool FClosed = false;
    bool FFinished = false;
    int FError = 0;
    double FFirstStamp = -1.0;
    double FStampOffset = 0.0;
    bool FGap = false;
    int64_t FNextVideoPts = 0;
    int64_t FAudioSamples = 0;     // samples handed to the encoder
    std::vector<int16_t> FPending; // resampled stereo samples not yet a whole encoder frame
};
} // namespace media
