// The media-core objects as the capture threads and the converter use them: frame buffers sized
// from their format, audio buffers with their wave header, fresh format objects, the transform.
#include <gtest/gtest.h>

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/core/CQELAudioFormat.h"
#include "media/core/CQELMediaData.h"
#include "media/core/CQELVideoFormat.h"
#include "media/core/CQELVideoFrameTransform.h"
#include "media/core/MediaObjects.h"
#include "media/core/QELDurnak3.h"
#include "media/core/QELOstrel3.h"

#include <cstring>

TEST(MediaCore, FrameBufferAndStridesFollowTheColourSpace)
{
    struct Case
    {
        LONG Space;
        LONG Stride0;
        LONG Bytes;
    };
    // 720 x 576.
    const Case cases[] = {
        {QEL_CS_I420, 720, 720 * 576 * 3 / 2}, {QEL_CS_YUY2, 1440, 1440 * 576}, {QEL_CS_UYVY, 1440, 1440 * 576},
        {QEL_CS_BGRA, 2880, 2880 * 576},       {QEL_CS_BGR, 2160, 2160 * 576},  {QEL_CS_RGB565, 1440, 1440 * 576},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Space);
        auto frame = media::NewVideoFrame(720, 576, c.Space, 4, 3);
        ASSERT_TRUE(frame);
        LONG stride = 0, size = 0;
        frame->get_Stride(0, &stride);
        frame->get_BufferSize(&size);
        EXPECT_EQ(stride, c.Stride0);
        EXPECT_EQ(size, c.Bytes);
    }
    // No format, no size from it.
    ComPtr<IQELMediaData> data;
    ASSERT_EQ(ComObject<CQELMediaData>::CreateInstance(IID_PPV_ARGS(&data)), S_OK);
    EXPECT_TRUE(FAILED(data->AllocateBuffer(-1)));
    EXPECT_EQ(data->AllocateBuffer(188), S_OK);
    LONG size = 0;
    data->get_BufferSize(&size);
    EXPECT_EQ(size, 188);
    VARIANT_BOOL has = VARIANT_TRUE;
    data->get_IsDurationExist(&has);
    EXPECT_EQ(has, VARIANT_FALSE);
    data->set_Duration(40.0);
    data->get_IsDurationExist(&has);
    EXPECT_EQ(has, VARIANT_TRUE);
}

TEST(MediaCore, AudioBufferIsWaveHeaderThenSamples)
{
    const std::int16_t pcm[4] = {1, -1, 2, -2};
    auto audio = media::NewAudioData(reinterpret_cast<const BYTE*>(pcm), sizeof pcm, 48000, 2, 16, 12.5);
    ASSERT_TRUE(audio);
    LONG size = 0, dataSize = 0;
    BYTE* buffer = nullptr;
    audio->get_BufferSize(&size);
    audio->get_DataSize(&dataSize);
    audio->get_Buffer(&buffer);
    EXPECT_EQ(size, 18 + 8);
    EXPECT_EQ(dataSize, 8);
    QELWaveFormat wave{};
    std::memcpy(&wave, buffer, 18);
    EXPECT_EQ(wave.wFormatTag, 1);
    EXPECT_EQ(wave.nChannels, 2);
    EXPECT_EQ(wave.nSamplesPerSec, 48000u);
    EXPECT_EQ(wave.nBlockAlign, 4);
    EXPECT_EQ(wave.wBitsPerSample, 16);
    EXPECT_EQ(std::memcmp(buffer + 18, pcm, sizeof pcm), 0);

    // A fresh audio format reports 0 / 0 until the header of a stream is given.
    ComPtr<IQELAudioFormat> format;
    ASSERT_EQ(ComObject<CQELAudioFormat>::CreateInstance(IID_PPV_ARGS(&format)), S_OK);
    LONG rate = -1, channels = -1;
    format->get_SampleRate(&rate);
    format->get_Channels(&channels);
    EXPECT_EQ(rate, 0);
    EXPECT_EQ(channels, 0);
    format->SetFormatHeader(buffer, 18);
    format->get_SampleRate(&rate);
    format->get_Channels(&channels);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(channels, 2);
}

TEST(MediaCore, TransformScalesToTheSetFormat)
{
    // A YUY2 frame, white on the left half, black on the right.
    auto source = media::NewVideoFrame(64, 48, QEL_CS_YUY2, 4, 3);
    BYTE* data = nullptr;
    LONG stride = 0;
    source->get_Buffer(&data);
    source->get_Stride(0, &stride);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; x += 2)
        {
            BYTE* p = data + y * stride + x * 2;
            p[0] = p[2] = x < 32 ? 235 : 16;
            p[1] = p[3] = 128;
        }
    ComPtr<IQELVideoFormat> format;
    ASSERT_EQ(ComObject<CQELVideoFormat>::CreateInstance(IID_PPV_ARGS(&format)), S_OK);
    format->set_Width(32);
    format->set_Height(24);
    format->set_ColorSpace(QEL_CS_BGRA);
    ComPtr<IQELVideoFrameTransform> transform;
    ASSERT_EQ(ComObject<CQELVideoFrameTransform>::CreateInstance(IID_PPV_ARGS(&transform)), S_OK);
    ASSERT_EQ(transform->SetVideoFormat(format), S_OK);
    ComPtr<IUnknown> result;
    ASSERT_EQ(transform->TransformFrame(source, &result), S_OK);
    ComPtr<IQELUncompressedVideoFrame> thumbnail;
    ASSERT_EQ(result->QueryInterface(IID_PPV_ARGS(&thumbnail)), S_OK);
    LONG width = 0, height = 0;
    thumbnail->get_Width(&width);
    thumbnail->get_Height(&height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 24);
    BYTE* pixels = nullptr;
    thumbnail->get_Buffer(&pixels);
    thumbnail->get_Stride(0, &stride);
    EXPECT_GT(pixels[10 * stride + 4 * 4 + 1], 230); // white
    EXPECT_LT(pixels[10 * stride + 28 * 4 + 1], 25); // black

    // The format of a compressed stream (colour space 0, as the live preview reports it) scales
    // the frame and keeps its colour space; a colour space the scaler has no layout for is refused.
    format->set_ColorSpace(0);
    ASSERT_EQ(transform->SetVideoFormat(format), S_OK);
    ComPtr<IUnknown> same;
    ASSERT_EQ(transform->TransformFrame(source, &same), S_OK);
    ComPtr<IQELUncompressedVideoFrame> scaled;
    ASSERT_EQ(same->QueryInterface(IID_PPV_ARGS(&scaled)), S_OK);
    LONG space = 0;
    scaled->get_Width(&width);
    scaled->get_ColorSpace(&space);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(space, QEL_CS_YUY2);
    format->set_ColorSpace(3);
    EXPECT_EQ(transform->SetVideoFormat(format), E_INVALIDARG);
}
