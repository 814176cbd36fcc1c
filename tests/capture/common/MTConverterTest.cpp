// The media-type converter: what it makes of device media types (one table of the interesting
// cases, hostile format blocks among them), how it sets up the record file and the buffers per
// capture family, read back from the real format objects and buffers, and the transport-stream
// path that follows the stream's first programme.
#include <gtest/gtest.h>

#include "broadcast/AnalogSource.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/ChannelPlan.h"
#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "common/MTConverter.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/MediaType.h"
#include "media/core/MediaObjects.h"

#include <cstring>
#include <functional>
#include <map>

using dshow::MediaType;

namespace
{
// Each test runs with COM up on its own thread in the multithreaded apartment, because the tests
// create real format, buffer and demuxer objects. Those objects sit in locals of the test body, so
// they are released before TearDown takes COM down.
class MTConverterTest : public ::testing::Test
{
protected:
    // The check is for exactly S_OK: CoInitializeEx answers S_FALSE when the thread is already
    // initialised in the same mode, so an initialisation left unbalanced by an earlier test shows
    // up here.
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

// atpf counts 100 ns units, so 400000 is 25 fps and 333667 is 29.97 fps. A blockSize below the
// structure cuts its tail off to give a short format block; it must not exceed the structure,
// since the bytes come from the local vih.
MediaType VideoInfo(const GUID& subtype, LONG width, LONG height, REFERENCE_TIME atpf, DWORD bitRate,
                    std::size_t blockSize = sizeof(VIDEOINFOHEADER))
{
    VIDEOINFOHEADER vih{};
    vih.AvgTimePerFrame = atpf;
    vih.dwBitRate = bitRate;
    vih.bmiHeader.biWidth = width;
    vih.bmiHeader.biHeight = height;
    return MediaType(MEDIATYPE_Video, subtype, FORMAT_VideoInfo, &vih, blockSize);
}

// The picture is fixed at 720x576, 4:3, 25 fps with no bit rate, so a caller varies just the
// subtype and the length. The full structure takes 112 bytes.
MediaType VideoInfo2(const GUID& subtype, std::size_t blockSize)
{
    VIDEOINFOHEADER2 vih{};
    vih.AvgTimePerFrame = 400000;
    vih.bmiHeader.biWidth = 720;
    vih.bmiHeader.biHeight = 576;
    vih.dwPictAspectRatioX = 4;
    vih.dwPictAspectRatioY = 3;
    return MediaType(MEDIATYPE_Video, subtype, FORMAT_VideoInfo2, &vih, blockSize);
}

// The control word is the one field filled in; the picture size and frame rate in the DV texts are
// therefore derived from it and not read from the block.
MediaType Dv(DWORD auxControl, std::size_t blockSize = sizeof(DVINFO))
{
    DVINFO dv{};
    dv.dwDVVAuxCtl = auxControl;
    return MediaType(MEDIATYPE_Interleaved, MEDIASUBTYPE_dvsd, FORMAT_DvInfo, &dv, blockSize);
}

// There is no format block at all, so the subtype is everything the converter has to go on. That
// is why the stream rows below expect "Device default." in place of a size and rate.
MediaType Stream(const GUID& subtype)
{
    return MediaType(MEDIATYPE_Stream, subtype, FORMAT_None, nullptr, 0);
}

// An MPEG-2 video format block that claims a sequence header of `declared` bytes.
MediaType Mpeg2Video(DWORD declared, std::size_t blockSize)
{
    // The block is filled first and the fixed fields are laid over it, so whatever follows them
    // stays 0xB3 and serves as the sequence header bytes.
    std::vector<BYTE> block(blockSize, 0xB3);
    MPEG2VIDEOINFO info{};
    info.hdr.AvgTimePerFrame = 400000;
    info.hdr.bmiHeader.biWidth = 720;
    info.hdr.bmiHeader.biHeight = 576;
    info.cbSequenceHeader = declared;
    // The copy stops at dwSequenceHeader, 132 bytes in, and at the end of the block if that comes
    // sooner. It thus neither overwrites the filler header nor runs past a short vector.
    std::memcpy(block.data(), &info, std::min(blockSize, offsetof(MPEG2VIDEOINFO, dwSequenceHeader)));
    return MediaType(MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, FORMAT_MPEG2Video, block.data(), block.size());
}

// Block alignment and bytes per second stay zero, so expectations built on this type rest on rate,
// bits and channels alone. WAVEFORMATEX is 18 bytes long; a smaller blockSize gives a truncated
// block.
MediaType Wave(int rate, int bits, int channels, std::size_t blockSize = sizeof(WAVEFORMATEX))
{
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nSamplesPerSec = static_cast<DWORD>(rate);
    wfx.wBitsPerSample = static_cast<WORD>(bits);
    wfx.nChannels = static_cast<WORD>(channels);
    return MediaType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, &wfx, blockSize);
}

// A failed creation is recorded without ending the test, and the caller then gets an empty
// pointer. IID_PPV_ARGS takes the interface id from T, so the id and the pointer type cannot
// disagree.
template <class T>
ComPtr<T> Create(const CLSID& clsid)
{
    ComPtr<T> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object)), S_OK);
    return object;
}

// The result of QueryInterface is dropped on purpose of the return value: a null object and an
// object without the interface both come back as an empty pointer.
template <class T>
ComPtr<T> As(IUnknown* unknown)
{
    ComPtr<T> object;
    if (unknown)
        unknown->QueryInterface(IID_PPV_ARGS(&object));
    return object;
}

// A record file that keeps what is put on it.
class RecordingFile : public ComObjectRoot, public ITamrin3
{
public:
    using Interfaces = InterfaceList<ITamrin3, InterfaceVia<IQELTamrinTemplate, ITamrin3>>;
    // Keyed by property name. A key that is absent means the property was not put, which differs
    // from a stored 0; operator[] inserts a 0 for a missing key, so tests for absence have to use
    // count() or empty().
    std::map<std::string, LONG> Values;
    // These hold references, so the format objects the converter puts on the file can still be
    // read after SetCaptureParams has returned.
    ComPtr<IUnknown> VideoFormat, AudioFormat;

    // The methods answering E_NOTIMPL play no part in the set-up: SetCaptureParams is expected to
    // succeed on this file although opening, writing and closing all fail.
    HRESULT STDMETHODCALLTYPE CreateFile(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CloseFile() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE WriteData(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MarkDiscontinuity() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_LastError(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR, VARIANT*) override { return E_NOTIMPL; }
    // Reading an unset type gives 0 and also adds the key to Values, so even a read by the
    // converter would break the empty-map check at the end of CaptureSetUpPerFamily.
    HRESULT STDMETHODCALLTYPE get_TamrinType(LONG* v) override
    {
        *v = Values["TamrinType"];
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_TamrinType(LONG v) override { return Put("TamrinType", v); }
    HRESULT STDMETHODCALLTYPE put_videoTracksCount(LONG v) override { return Put("videoTracksCount", v); }
    HRESULT STDMETHODCALLTYPE put_videoTrackNumber(LONG v) override { return Put("videoTrackNumber", v); }
    // VARIANT_BOOL widens to LONG with its sign, so VARIANT_TRUE is stored as -1, not 1. Compare
    // with the VARIANT_ constants.
    HRESULT STDMETHODCALLTYPE put_CompressedVideo(VARIANT_BOOL v) override { return Put("CompressedVideo", v); }
    HRESULT STDMETHODCALLTYPE put_videoFormat(IUnknown* f) override
    {
        VideoFormat = f;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_audioTracksCount(LONG v) override { return Put("audioTracksCount", v); }
    HRESULT STDMETHODCALLTYPE put_audioTrackNumber(LONG v) override { return Put("audioTrackNumber", v); }
    HRESULT STDMETHODCALLTYPE put_CompressedAudio(VARIANT_BOOL v) override { return Put("CompressedAudio", v); }
    HRESULT STDMETHODCALLTYPE put_audioFormat(IUnknown* f) override
    {
        AudioFormat = f;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OpenFile(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_videoDuration(double*) override { return E_NOTIMPL; }

private:
    // A later put of the same property replaces the earlier one: tests see the final value, not
    // how often or in what order it was set.
    HRESULT Put(const char* name, LONG v)
    {
        Values[name] = v;
        return S_OK;
    }
};

// One real buffer object seen through two of its interfaces. The converter is handed both, and the
// tests read its settings back through Receiver, so they check what the buffer kept and not merely
// what was passed to it.
struct Buffer
{
    ComPtr<IQELVideoReceiver> Receiver;
    ComPtr<IQELVideoSource> Source;
    Buffer()
    {
        ComPtr<IUnknown> buffer = Create<IUnknown>(CLSID_CPelliq);
        Receiver = As<IQELVideoReceiver>(buffer);
        Source = As<IQELVideoSource>(buffer);
    }
    // Empty when the buffer holds no format, which is how the tests tell that the converter set
    // none.
    ComPtr<IUnknown> VideoFormat() const
    {
        ComPtr<IUnknown> f;
        Receiver->get_videoFormat(&f);
        return f;
    }
    ComPtr<IUnknown> AudioFormat() const
    {
        ComPtr<IUnknown> f;
        Receiver->get_audioFormat(&f);
        return f;
    }
    VARIANT_BOOL Compressed() const
    {
        VARIANT_BOOL v = 0;
        Receiver->get_compressedInput(&v);
        return v;
    }
};

// The getter is passed as a member pointer so that one helper serves every LONG property. The
// format must be a live object with IQELVideoFormat, as the call goes straight through the
// pointer; the temporary keeps its reference until the call ends.
LONG VideoValue(IUnknown* format, HRESULT (STDMETHODCALLTYPE IQELVideoFormat::*get)(LONG*))
{
    // Starts at -1, a value no test expects, so a getter that fails without writing shows up as a
    // mismatch.
    LONG v = -1;
    (As<IQELVideoFormat>(format).Get()->*get)(&v);
    return v;
}

LONG AudioValue(IUnknown* format, HRESULT (STDMETHODCALLTYPE IQELAudioFormat::*get)(LONG*))
{
    LONG v = -1;
    (As<IQELAudioFormat>(format).Get()->*get)(&v);
    return v;
}
} // namespace

// Each row starts from a converter that already holds a transport stream, so the row shows both
// what a type gives and what a refused type leaves behind: kind 2 stays, while colour space and
// both texts are reset.
TEST_F(MTConverterTest, DescribesDeviceMediaTypes)
{
    struct Case
    {
        const char* Name;
        std::function<MediaType()> Type; // empty: a null media type
        bool Valid;
        LONG Kind; // the stream kind afterwards (it starts as 2, from an earlier transport stream; a
                   // type that fails leaves it, while the codec is cleared)
        const char* VideoText;
        const char* AudioText;
        LONG ColorSpace;
    };
    // The short blocks are one byte under their structures: 31 of 32 for DVINFO, 87 of 88 and 111
    // of 112 for the two video headers, whose 112-byte row passes. The first YUY2 rate is 720 x
    // 576 x 16 bits x 25 = 165888000, shown as 165.88 because the text cuts digits off instead of
    // rounding. A zero rate drops the Mbps part. The RGB24 height is positive, which for RGB means
    // bottom-up rows, hence V-Flipped; the same sign on YUY2 flips nothing.
    const Case cases[] = {
        {"null", nullptr, false, 2, "Format is unsupported.", "Format is unsupported.", 0},
        {"DV of another control word", [] { return Dv(0x12345678); }, true, 3, "DV; Device default.",
         "Format is unsupported.", 0},
        {"DV 525 lines", [] { return Dv(0xFFFCC83F); }, true, 3, "DV; 720x480; 29.96 fps.", "Format is unsupported.",
         0},
        {"DV block of 31 bytes", [] { return Dv(0xFFFDC83F, 31); }, false, 2, "Format is unsupported.",
         "Format is unsupported.", 0},
        {"program stream", [] { return Stream(MEDIASUBTYPE_MPEG2_PROGRAM); }, true, 1, "MPEG2 PS; Device default.",
         "MPEG2 PS", 0},
        {"transport stream", [] { return Stream(MEDIASUBTYPE_MPEG2_TRANSPORT); }, true, 2, "MPEG2 TS; Device default.",
         "MPEG2 TS", 0},
        {"YUY2 720x576", [] { return VideoInfo(MEDIASUBTYPE_YUY2, 720, 576, 400000, 165888000); }, true, 0,
         "YUY2; 720x576; 25.0 fps; 165.88 Mbps.", "Format is unsupported.", 8},
        {"UYVY", [] { return VideoInfo(MEDIASUBTYPE_UYVY, 720, 480, 333667, 0); }, true, 0, "UYVY; 720x480; 29.97 fps.",
         "Format is unsupported.", 16},
        {"bottom-up RGB24", [] { return VideoInfo(MEDIASUBTYPE_RGB24, 320, 240, 400000, 0); }, true, 0,
         "BGR, V-Flipped; 320x240; 25.0 fps.", "Format is unsupported.", static_cast<LONG>(0x80000200u)},
        {"lower-case divx", [] { return VideoInfo(MEDIASUBTYPE_divx, 640, 480, 400000, 0); }, true, 0,
         "divx; 640x480; 25.0 fps.", "Format is unsupported.", 0},
        {"AvgTimePerFrame 0", [] { return VideoInfo(MEDIASUBTYPE_YUY2, 720, 576, 0, 0); }, false, 2,
         "Format is unsupported.", "Format is unsupported.", 0},
        {"VIDEOINFOHEADER of 87 bytes", [] { return VideoInfo(MEDIASUBTYPE_YUY2, 720, 576, 400000, 0, 87); }, false, 2,
         "Format is unsupported.", "Format is unsupported.", 0},
        {"VIDEOINFOHEADER2 of 111 bytes", [] { return VideoInfo2(MEDIASUBTYPE_YUY2, 111); }, false, 2,
         "Format is unsupported.", "Format is unsupported.", 0},
        {"VIDEOINFOHEADER2", [] { return VideoInfo2(MEDIASUBTYPE_YUY2, 112); }, true, 0,
         "YUY2; 720x576; 4:3; 25.0 fps.", "Format is unsupported.", 8},
        {"unknown subtype", [] { return VideoInfo(MEDIASUBTYPE_Y411, 720, 576, 400000, 0); }, false, 2,
         "Format is unsupported.", "Format is unsupported.", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        MTConverter converter;
        ASSERT_TRUE(converter.SetMediaTypeVideo(&Stream(MEDIASUBTYPE_MPEG2_TRANSPORT).Get()));
        // Holds the type until the checks are done; it stays empty for the null row, which then
        // passes nullptr to the converter.
        std::optional<MediaType> type;
        if (c.Type)
            type = c.Type();
        EXPECT_EQ(converter.SetMediaTypeVideo(type ? &type->Get() : nullptr), c.Valid);
        EXPECT_EQ(converter.StreamKind(), c.Kind);
        EXPECT_EQ(converter.ColorSpace(), c.ColorSpace);
        std::string video, audio;
        converter.GetVideoFormatString(&video);
        converter.GetAudioFormatString(&audio);
        EXPECT_EQ(video, c.VideoText);
        EXPECT_EQ(audio, c.AudioText);
    }
}

// The stored length is the smallest of three limits: the length declared, the 400 bytes of the
// store, and the bytes the block really has after its 132 fixed ones.
TEST_F(MTConverterTest, SequenceHeadersAreCutToTheStoreAndTheBlock)
{
    struct Case
    {
        DWORD Declared;
        std::size_t Block;
        std::size_t Stored;
    };
    // 200 bytes leave room for 68, so the declared 10 wins; 2000 leave 1868, so the store's 400
    // wins; 150 leave 18, so the block wins. With 135 bytes the block is shorter than the whole
    // structure and nothing is stored, yet the type itself is still accepted.
    for (const Case& c : {Case{10, 200, 10}, Case{1000, 2000, 400}, Case{1000, 150, 18}, Case{64, 135, 0}})
    {
        MTConverter converter;
        MediaType type = Mpeg2Video(c.Declared, c.Block);
        EXPECT_TRUE(converter.SetMediaTypeVideo(&type.Get()));
        EXPECT_EQ(converter.SequenceHeaderLength(), c.Stored) << c.Declared << " in " << c.Block;
    }
}

TEST_F(MTConverterTest, DescribesSound)
{
    struct Case
    {
        int Rate, Bits, Channels;
        std::size_t Block;
        bool Valid;
        const char* Text;
    };
    // 18 bytes is a full WAVEFORMATEX and 17 is refused, though the rate, bits and channels would
    // all lie within it. The mono row pins the singular "channel".
    for (const Case& c : {Case{44100, 16, 2, 18, true, "44100 Hz; 16 bit; 2 channels."},
                          Case{22050, 8, 1, 18, true, "22050 Hz; 8 bit; 1 channel."},
                          Case{48000, 16, 2, 17, false, "Format is unsupported."}})
    {
        MTConverter converter;
        MediaType type = Wave(c.Rate, c.Bits, c.Channels, c.Block);
        EXPECT_EQ(converter.SetMediaTypeAudio(&type.Get()), c.Valid);
        std::string text;
        converter.GetAudioFormatString(&text);
        EXPECT_EQ(text, c.Text);
    }
}

// One format object is filled twice, so the second fill also has to replace what the first left.
TEST_F(MTConverterTest, FormatObjectsGetUyvyAsYuy2AndDivxAsDx50)
{
    MTConverter converter;
    ComPtr<IQELVideoFormat> format = Create<IQELVideoFormat>(CLSID_CQELVideoFormat);
    MediaType uyvy = VideoInfo(MEDIASUBTYPE_UYVY, 720, 480, 333667, 0);
    ASSERT_TRUE(converter.SetMediaTypeVideo(&uyvy.Get()));
    ASSERT_TRUE(converter.FillVideoFormat(format));
    // 8 is the value of the YUY2 rows above; the converter's own ColorSpace() gives 16 for UYVY,
    // so the change happens on the way into the format object.
    EXPECT_EQ(VideoValue(format, &IQELVideoFormat::get_ColorSpace), 8);
    EXPECT_EQ(VideoValue(format, &IQELVideoFormat::get_InternalCodecType), QEL_CODEC_UNCOMPRESSED);
    MediaType divx = VideoInfo(MEDIASUBTYPE_DIVX, 640, 480, 400000, 0);
    ASSERT_TRUE(converter.SetMediaTypeVideo(&divx.Get()));
    ASSERT_TRUE(converter.FillVideoFormat(format));
    EXPECT_EQ(VideoValue(format, &IQELVideoFormat::get_fccHandler), QelFourCC("DX50"));
    EXPECT_FALSE(converter.FillVideoFormat(nullptr));
}

TEST_F(MTConverterTest, CaptureSetUpPerFamily)
{
    // Uncompressed: the file records MJPEG at 12 bits per pixel compressed 5:1.
    {
        MTConverter converter;
        MediaType yuy2 = VideoInfo(MEDIASUBTYPE_YUY2, 720, 576, 400000, 165888000);
        MediaType wave = Wave(44100, 16, 2);
        ASSERT_TRUE(converter.SetMediaTypeVideo(&yuy2.Get()));
        ASSERT_TRUE(converter.SetMediaTypeAudio(&wave.Get()));
        // The raw pointer is needed to reach Values and the stored formats, which ITamrin3 does
        // not offer; keep holds the reference that keeps the object alive for the block.
        ComObject<RecordingFile>* file = nullptr;
        ComObject<RecordingFile>::CreateInstance(&file);
        ComPtr<ITamrin3> keep(file);
        Buffer buffer;
        ASSERT_TRUE(converter.SetCaptureParams(file, buffer.Receiver, buffer.Source));
        EXPECT_EQ(file->Values["TamrinType"], 1);
        EXPECT_EQ(file->Values["CompressedVideo"], VARIANT_FALSE);
        // 720 x 576 x 12 bits x 25 fps = 124416000, and a fifth of that is 24883200. The device's
        // own 165888000 is not carried over to the file.
        EXPECT_EQ(VideoValue(file->VideoFormat, &IQELVideoFormat::get_Bitrate), 24883200);
        EXPECT_EQ(VideoValue(file->VideoFormat, &IQELVideoFormat::get_fccHandler), QelFourCC("MJPG"));
        EXPECT_EQ(VideoValue(file->VideoFormat, &IQELVideoFormat::get_InternalCodecType), QEL_CODEC_MJPEG);
        EXPECT_EQ(file->Values["audioTracksCount"], 1);
        EXPECT_EQ(AudioValue(file->AudioFormat, &IQELAudioFormat::get_SampleRate), 44100);
        // The buffer takes the device's uncompressed picture, while the file next to it is
        // described as MJPEG.
        EXPECT_EQ(buffer.Compressed(), VARIANT_FALSE);
        EXPECT_EQ(VideoValue(buffer.VideoFormat(), &IQELVideoFormat::get_Width), 720);
        EXPECT_TRUE(buffer.AudioFormat());
    }
    // MPEG, transport stream, no sound type: the file gets an MPEG sound track, the buffer none.
    {
        MTConverter converter;
        MediaType ts = Stream(MEDIASUBTYPE_MPEG2_TRANSPORT);
        ASSERT_TRUE(converter.SetMediaTypeVideo(&ts.Get()));
        ComObject<RecordingFile>* file = nullptr;
        ComObject<RecordingFile>::CreateInstance(&file);
        ComPtr<ITamrin3> keep(file);
        Buffer buffer;
        ASSERT_TRUE(converter.SetCaptureParams(file, buffer.Receiver, buffer.Source));
        EXPECT_EQ(file->Values["TamrinType"], 2);
        EXPECT_EQ(file->Values["audioTracksCount"], 1);
        EXPECT_EQ(AudioValue(file->AudioFormat, &IQELAudioFormat::get_FormatTag), QEL_WAVE_FORMAT_MPEG);
        // No sound type was set, so this rate and the channels, sample rate and sample size below
        // are the converter's defaults.
        EXPECT_EQ(AudioValue(file->AudioFormat, &IQELAudioFormat::get_Bitrate), 128000);
        EXPECT_EQ(AudioValue(file->AudioFormat, &IQELAudioFormat::get_Channels), 2);
        EXPECT_EQ(AudioValue(file->AudioFormat, &IQELAudioFormat::get_SampleRate), 44100);
        EXPECT_EQ(AudioValue(file->AudioFormat, &IQELAudioFormat::get_SampleSize), 16);
        // The buffer gets neither format, just the compressed flag and the stream kind; the
        // picture and sound are not known until the stream has been read.
        EXPECT_FALSE(buffer.AudioFormat());
        EXPECT_FALSE(buffer.VideoFormat());
        EXPECT_EQ(buffer.Compressed(), VARIANT_TRUE);
        LONG kind = -1;
        buffer.Receiver->get_streamType(&kind);
        EXPECT_EQ(kind, MT_STREAM_TRANSPORT);
    }
    // DV: one video object, not filled; no sound.
    {
        MTConverter converter;
        MediaType dv = Dv(0xFFFDC83F);
        ASSERT_TRUE(converter.SetMediaTypeVideo(&dv.Get()));
        ComObject<RecordingFile>* file = nullptr;
        ComObject<RecordingFile>::CreateInstance(&file);
        ComPtr<ITamrin3> keep(file);
        Buffer buffer;
        ASSERT_TRUE(converter.SetCaptureParams(file, buffer.Receiver, buffer.Source));
        EXPECT_EQ(file->Values["TamrinType"], 6);
        EXPECT_EQ(VideoValue(file->VideoFormat, &IQELVideoFormat::get_fccHandler), QelFourCC("dvsd"));
        EXPECT_EQ(VideoValue(file->VideoFormat, &IQELVideoFormat::get_InternalCodecType), QEL_CODEC_DV);
        // Uses count() because Values["audioTracksCount"] would insert a 0 and could not tell "not
        // set" from "set to 0".
        EXPECT_EQ(file->Values.count("audioTracksCount"), 0u);
        EXPECT_EQ(buffer.Compressed(), VARIANT_TRUE);
    }
    // No valid video held: nothing is set on the file.
    {
        MTConverter converter;
        ComObject<RecordingFile>* file = nullptr;
        ComObject<RecordingFile>::CreateInstance(&file);
        ComPtr<ITamrin3> keep(file);
        Buffer buffer;
        EXPECT_FALSE(converter.SetCaptureParams(file, buffer.Receiver, buffer.Source));
        EXPECT_TRUE(file->Values.empty());
    }
}

// The media type says nothing of size or sound, so the values checked at the end can come only
// from the stream. The receiver is set up with the demuxer and started before any data is sent;
// after that the demuxer is fed until the receiver reports its formats ready.
TEST_F(MTConverterTest, TheFollowedProgrammeGivesTheReceiverPictureAndSound)
{
    // The transport-stream card's own bytes, tuned to a station.
    auto air = std::make_shared<const broadcast::Air>(
        broadcast::BroadcastDescription::LoadFile(broadcast::BroadcastDescription::DefaultPath()).Air());
    broadcast::DeviceInfo card;
    card.Kind = broadcast::DeviceKind::AnalogTuner;
    card.AnalogType = broadcast::AnalogDeviceType::MPEG2_TS;
    card.FriendlyName = "Lumatek TS Capture";
    card.VideoFormats = {"PAL_B"};
    broadcast::AnalogSource source(air, card, std::chrono::system_clock::now());
    source.SetFrequency(49, broadcast::ChannelPlan::VideoFrequencyHz(49, 5));

    MTConverter converter;
    MediaType ts = Stream(MEDIASUBTYPE_MPEG2_TRANSPORT);
    ASSERT_TRUE(converter.SetMediaTypeVideo(&ts.Get()));
    ComPtr<ITSDemuxer> demuxer = Create<ITSDemuxer>(CLSID_CTSDemuxer);
    Buffer buffer;
    ASSERT_TRUE(converter.SetPreviewParams(buffer.Receiver, buffer.Source, 0, 0, true, demuxer));
    VARIANT_BOOL started = VARIANT_FALSE;
    ASSERT_EQ(buffer.Receiver->Start(&started), S_OK);
    ASSERT_EQ(started, VARIANT_TRUE);

    VARIANT_BOOL ready = VARIANT_FALSE;
    broadcast::AnalogOutput step;
    // Stops at the first ready report and gives up after 250 steps, so a programme that is never
    // found fails the test instead of hanging it. Steps that yield no bytes count towards the
    // limit too.
    for (int i = 0; i < 250 && ready == VARIANT_FALSE; ++i)
    {
        source.GenerateStep(step);
        if (step.Stream.empty())
            continue;
        ComPtr<IQELMediaData> data = media::NewMediaData(step.Stream.data(), step.Stream.size());
        ASSERT_EQ(demuxer->SendData(data), S_OK);
        buffer.Receiver->get_formatReady(&ready);
    }
    // Fatal on purpose: without ready formats the helpers below could be handed a null format and
    // call through it.
    ASSERT_EQ(ready, VARIANT_TRUE);
    EXPECT_EQ(VideoValue(buffer.VideoFormat(), &IQELVideoFormat::get_Width), 720);
    EXPECT_EQ(VideoValue(buffer.VideoFormat(), &IQELVideoFormat::get_Height), 576);
    EXPECT_EQ(AudioValue(buffer.AudioFormat(), &IQELAudioFormat::get_SampleRate), 48000);
    buffer.Receiver->Stop();
}
