// The sample pump with scripted samples and recording receivers: pictures held back one sample and
// dropped at a change of media type, what each stream kind sends where, UYVY turned into YUY2, the
// sequence header before the first picture group of a recording and of a preview (and a header too
// long for its store skipped), sound objects, drift, dump files, and a receiver that refuses.
#include "AnalogTestSupport.h"

#include "analog/CSamplePump.h"
#include "com/ClassObjects.h"
#include "com/ComObject.h"
#include "common/QELVantorDevice.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/MediaType.h"

#include <cstring>
#include <filesystem>

using namespace analog_test;
using analog::CSamplePump;
using analog::PumpTargets;

namespace
{
// One sample as a grabber hands it out.
class ScriptedSample : public ComObjectRoot, public IMediaSample
{
public:
    using Interfaces = InterfaceList<IMediaSample>;
    // Owned by the sample: GetPointer hands out this vector's own storage, so the bytes must not
    // be resized while a pump still reads them.
    std::vector<BYTE> Bytes;
    // In 100 ns units, as DirectShow counts sample times; Send multiplies milliseconds by 10000 to
    // get here.
    REFERENCE_TIME Start = 0;
    bool Sync = false;
    bool Discontinuity = false;
    bool NewType = false;

    HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override
    {
        *buffer = Bytes.data();
        return S_OK;
    }
    LONG STDMETHODCALLTYPE GetSize() override { return static_cast<LONG>(Bytes.size()); }
    // The end is fixed at 400000 units, which is 40 ms or one picture at 25 per second, whatever
    // the sample carries. Sound samples get the same end, so their real length can only come from
    // the byte count and the wave format.
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override
    {
        *start = Start;
        *end = Start + 400000;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsSyncPoint() override { return Sync ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsPreroll() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetPreroll(BOOL) override { return E_NOTIMPL; }
    LONG STDMETHODCALLTYPE GetActualDataLength() override { return static_cast<LONG>(Bytes.size()); }
    HRESULT STDMETHODCALLTYPE SetActualDataLength(LONG) override { return E_NOTIMPL; }
    // Follows the DirectShow contract: S_FALSE and a null pointer mean the type is unchanged, S_OK
    // hands over a newly made type that the caller has to free.
    HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE** mediaType) override
    {
        *mediaType = NewType ? CreateMediaType(nullptr) : nullptr;
        return NewType ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsDiscontinuity() override { return Discontinuity ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
};

// A receiver that keeps what it is sent (or refuses it).
class RecordingReceiver : public ComObjectRoot, public IQELVideoReceiver
{
public:
    using Interfaces = InterfaceList<IQELVideoReceiver>;
    // Holds a reference to each object, so a test can still read stamps and bytes after the pump
    // has moved on.
    std::vector<ComPtr<IQELMediaData>> Received;
    bool Refuse = false;

    HRESULT STDMETHODCALLTYPE SendData(IUnknown* object) override
    {
        // Checked before anything is stored, so a refused object leaves no trace in Received and
        // the counts there are of accepted objects alone.
        if (Refuse)
            return E_FAIL;
        ComPtr<IQELMediaData> data;
        object->QueryInterface(IID_PPV_ARGS(&data));
        Received.push_back(data);
        return S_OK;
    }
    // From here on the interface is only filled in: the setters accept and ignore their value, and
    // the getters answer E_NOTIMPL, so nothing the pump sets here can be read back.
    HRESULT STDMETHODCALLTYPE get_streamType(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_streamType(LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_compressedInput(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_compressedInput(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_programStreamInput(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_programStreamInput(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_videoFormat(IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_videoFormat(IUnknown*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_audioFormat(IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_audioFormat(IUnknown*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_maxBufferSize(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_maxBufferSize(ULONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_secondaryBufferSize(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_secondaryBufferSize(ULONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_formatReady(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clear() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Start(VARIANT_BOOL*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Stop() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR, VARIANT*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE AttachDemuxOutput(IUnknown*, VARIANT_BOOL) override { return E_NOTIMPL; }
};

// Stands in for the demultiplexer and adds up sizes instead of keeping the data, which is enough
// to tell whether a stream was routed here and whether part of it went missing.
class RecordingDemuxer : public ComObjectRoot, public ITSDemuxer
{
public:
    using Interfaces = InterfaceList<ITSDemuxer>;
    std::size_t Bytes = 0;
    HRESULT STDMETHODCALLTYPE Reset() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CreateOutput(IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SendData(IUnknown* sample) override
    {
        ComPtr<IQELMediaData> data;
        sample->QueryInterface(IID_PPV_ARGS(&data));
        LONG size = 0;
        data->get_BufferSize(&size);
        Bytes += static_cast<std::size_t>(size);
        return S_OK;
    }
};

// Creates a test double and gives it out twice: the returned ComPtr keeps it alive, while the raw
// pointer set through the reference owns nothing and serves to reach fields such as Received that
// the interface does not offer. The raw pointer is good only as long as the ComPtr is held.
template <class T>
ComPtr<T> Make(ComObject<T>*& object)
{
    ComObject<T>::CreateInstance(&object);
    return ComPtr<T>(object);
}

// Describes packed pictures of 16 bits per pixel at 25 per second. A picture therefore takes width
// * height * 2 bytes, such as 32 for the 8 x 2 pictures used below, and test data has to be sized
// to match.
dshow::MediaType VideoType(const GUID& subtype, int width, int height)
{
    VIDEOINFOHEADER vih{};
    vih.AvgTimePerFrame = 400000;
    vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih.bmiHeader.biWidth = width;
    vih.bmiHeader.biHeight = height;
    vih.bmiHeader.biCompression = dshow::FourCCOf(subtype);
    vih.bmiHeader.biBitCount = 16;
    return dshow::MediaType(MEDIATYPE_Video, subtype, FORMAT_VideoInfo, &vih, sizeof vih);
}

// A multiplexed stream has no format block, so neither picture size nor rate can be read from this
// type.
dshow::MediaType StreamType(const GUID& subtype)
{
    return dshow::MediaType(MEDIATYPE_Stream, subtype, FORMAT_None, nullptr, 0);
}

dshow::MediaType Mpeg2VideoType()
{
    // Zero-filled, so the length of the sequence header inside the format block is 0. A header
    // that the pump puts before a picture must then have come from an earlier sample and not from
    // the media type.
    std::vector<BYTE> block(sizeof(MPEG2VIDEOINFO), 0);
    auto* info = reinterpret_cast<MPEG2VIDEOINFO*>(block.data());
    info->hdr.AvgTimePerFrame = 400000;
    info->hdr.bmiHeader.biWidth = 720;
    info->hdr.bmiHeader.biHeight = 576;
    info->hdr.dwPictAspectRatioX = 4;
    info->hdr.dwPictAspectRatioY = 3;
    return dshow::MediaType(MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, FORMAT_MPEG2Video, block.data(), block.size());
}

// 16-bit PCM at 48 kHz. Two channels give a block of 4 bytes and 192000 bytes per second; zero
// channels give 0 for both, which makes any division by them a trap that one test sets on purpose.
dshow::MediaType SoundType(WORD channels)
{
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = channels;
    wfx.nSamplesPerSec = 48000;
    wfx.wBitsPerSample = 16;
    wfx.nBlockAlign = static_cast<WORD>(channels * 2);
    wfx.nAvgBytesPerSec = 48000u * wfx.nBlockAlign;
    return dshow::MediaType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, &wfx, sizeof wfx);
}

// Copies the contents, so the result stays usable after the media object is released.
std::vector<BYTE> BytesOf(IQELMediaData* data)
{
    LONG size = 0;
    BYTE* buffer = nullptr;
    data->get_BufferSize(&size);
    data->get_Buffer(&buffer);
    return std::vector<BYTE>(buffer, buffer + size);
}

double StampOf(IQELMediaData* data)
{
    // A value no test sends, so a stamp that was never filled in cannot pass for 0 ms.
    double ms = -1;
    data->get_TimeStamp(&ms);
    return ms;
}

// An MPEG-2 picture sample: optional sequence header (B3, `headerBytes` long), optional group of
// pictures (B8), then a picture (00).
std::vector<BYTE> MpegSample(std::size_t headerBytes, bool gop)
{
    // The filler bytes 0x11, 0x22 and 0x33 can never form a 00 00 01 prefix, so the start codes
    // written here are the only ones a parser finds. headerBytes must be 0 or at least 4, since a
    // smaller value would cut the header's own start code.
    std::vector<BYTE> bytes;
    if (headerBytes)
    {
        bytes = {0, 0, 1, 0xB3};
        // The length includes the four bytes already there: 12 gives the start code and 8 filler
        // bytes. With a group (6 bytes) and the picture (7 bytes) the sample then has 25 bytes.
        bytes.resize(headerBytes, 0x11);
    }
    if (gop)
        bytes.insert(bytes.end(), {0, 0, 1, 0xB8, 0x22, 0x22});
    bytes.insert(bytes.end(), {0, 0, 1, 0x00, 0x33, 0x33, 0x33});
    return bytes;
}

// Drives the pump directly on the test's own thread, with no graph or capture thread: each Send
// runs Handle to its end, so results can be checked on the next line without waiting.
class SamplePump : public AnalogTest
{
protected:
    void SetUp() override
    {
        AnalogTest::SetUp();
        FLogPath = FRoot.Path() + "/pump.log";
        // Path and switch are set before Open, so that the log starts in the test's own root and
        // later checks can read it from there.
        FLog.SetPath(FLogPath);
        FLog.SetEnabled(true);
        FLog.Open();
        FPreview = Make(FPreviewObject);
        FCapture = Make(FCaptureObject);
        FDemux = Make(FDemuxObject);
        ASSERT_EQ(CoCreateInstance(CLSID_CQELVideoFormat, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&FFormat)), S_OK);
    }
    void TearDown() override
    {
        // The pump ends while its log is still open and while the receivers still exist; they are
        // declared after the pump and so would be destroyed before it. A test may have called End
        // already, so a second call has to be harmless.
        FPump.End();
        FLog.Close();
        AnalogTest::TearDown();
    }

    // Targets for a device delivering mt, in the given state.
    PumpTargets Targets(const dshow::MediaType& mt, ULONG state, const AM_MEDIA_TYPE* sound = nullptr)
    {
        // The converter and the format object are shared by all targets of a test. A later call
        // describes the new type in them, and targets made earlier then point to that description
        // too, so finish with one device type before asking for the next. The sound type is passed
        // on as a plain pointer and must outlive the targets.
        FVideo.Reset();
        FVideo.SetMediaTypeVideo(&mt.Get());
        FVideo.FillVideoFormat(FFormat);
        PumpTargets t;
        t.State = state;
        t.Preview = FPreview.Get();
        t.Capture = FCapture.Get();
        t.Demuxer = FDemux.Get();
        t.VideoFormat = FFormat.Get();
        t.Video = &FVideo;
        t.AudioType = sound;
        return t;
    }
    // Plays one grabber callback. Stream 1 carries pictures and stream 2 sound throughout these
    // tests. The targets go along with every sample, so the state can differ from the one given to
    // Restart.
    void Send(const PumpTargets& t, LONG stream, std::vector<BYTE> bytes, LONGLONG ms, bool sync = true,
              bool newType = false)
    {
        ComObject<ScriptedSample>* sample = nullptr;
        ComObject<ScriptedSample>::CreateInstance(&sample);
        // Keeps the sample alive during Handle. After Send returns, it survives only if the pump
        // took a reference of its own.
        ComPtr<IMediaSample> hold(sample);
        sample->Bytes = std::move(bytes);
        sample->Start = ms * 10000;
        sample->Sync = sync;
        sample->NewType = newType;
        FPump.Handle(t, stream, sample, 0);
    }

    CaptureLog FLog;
    std::vector<LONG> FErrors;
    std::atomic<std::uint64_t> FPreviewCount{0};
    // Declared after the log, the error list and the counter because it is built with references
    // to them; moving it up would hand it members that do not exist yet. The error callback keeps
    // the number and drops the text, so wording is checked in the log file.
    CSamplePump FPump{FLog, [this](LONG number, const std::string&) { FErrors.push_back(number); }, FPreviewCount};
    ComObject<RecordingReceiver>* FPreviewObject = nullptr;
    ComObject<RecordingReceiver>* FCaptureObject = nullptr;
    ComObject<RecordingDemuxer>* FDemuxObject = nullptr;
    ComPtr<IQELVideoReceiver> FPreview, FCapture;
    ComPtr<ITSDemuxer> FDemux;
    ComPtr<IQELVideoFormat> FFormat;
    MTConverter FVideo;
};

constexpr ULONG Both = DEVICE_STATE_PREVIEW | DEVICE_STATE_CAPTURE;
} // namespace

TEST_F(SamplePump, APictureIsHeldBackUntilTheNextAndDroppedAtAChangeOfType)
{
    const dshow::MediaType ps = StreamType(MEDIASUBTYPE_MPEG2_PROGRAM);
    const PumpTargets t = Targets(ps, Both);
    FPump.Restart(t, {});
    // Nothing may come out yet: this picture waits for the one of 40 ms, which pushes it out. By
    // the same rule the picture of 120 ms is still waiting at the end, so four samples sent make
    // two received.
    Send(t, 1, {1, 1, 1}, 0);
    EXPECT_TRUE(FPreviewObject->Received.empty());
    Send(t, 1, {2, 2, 2}, 40);
    Send(t, 1, {3, 3, 3}, 80, true, true); // a new media type: the picture of 40 ms is dropped
    Send(t, 1, {4, 4, 4}, 120);
    for (RecordingReceiver* receiver : {FPreviewObject, FCaptureObject})
    {
        ASSERT_EQ(receiver->Received.size(), 2u);
        EXPECT_EQ(StampOf(receiver->Received[0]), 0.0);
        EXPECT_EQ(StampOf(receiver->Received[1]), 80.0);
        double duration = 0;
        receiver->Received[0]->get_Duration(&duration);
        // Both ways to work it out agree here: the next stamp less this one (40 - 0), and the
        // sample's own end less its start. The check does not tell which one the pump uses.
        EXPECT_EQ(duration, 40.0);
        EXPECT_EQ(BytesOf(receiver->Received[1]), (std::vector<BYTE>{3, 3, 3}));
    }
    EXPECT_EQ(FPreviewCount, 2u);
    // A program stream goes straight to the receivers, past the demultiplexer.
    EXPECT_EQ(FDemuxObject->Bytes, 0u);
    EXPECT_NE(ReadFile(FLogPath).find("\tpVideoData = NULL\r\n"), std::string::npos);

    // A transport stream goes to the demultiplexer only; the preview counts it.
    const dshow::MediaType ts = StreamType(MEDIASUBTYPE_MPEG2_TRANSPORT);
    const PumpTargets tt = Targets(ts, DEVICE_STATE_PREVIEW);
    FPump.Restart(tt, {});
    FPreviewObject->Received.clear();
    Send(tt, 1, std::vector<BYTE>(188 * 7, 0x47), 0);
    Send(tt, 1, std::vector<BYTE>(188 * 3, 0x47), 40);
    // 1316 and 564 bytes make 1880: both samples are already there, so a transport stream is not
    // held back by one sample as pictures are.
    EXPECT_EQ(FDemuxObject->Bytes, 188u * 10);
    EXPECT_TRUE(FPreviewObject->Received.empty());
    // The first half ended on 2 as well. With both transport samples counted, 2 instead of 4 means
    // that Restart began the count anew.
    EXPECT_EQ(FPreviewCount, 2u);
}

TEST_F(SamplePump, UyvyPicturesBecomeYuy2OfTheSameLength)
{
    const dshow::MediaType uyvy = VideoType(MEDIASUBTYPE_UYVY, 720, 576);
    const PumpTargets t = Targets(uyvy, DEVICE_STATE_CAPTURE);
    FPump.Restart(t, {});
    std::vector<BYTE> picture(720 * 576 * 2);
    // Within each group of four the values differ by 7, so any wrong order of bytes shows. The
    // first group is 0, 7, 14, 21 and must come out as 7, 0, 21, 14; the i / 4 part shifts the
    // pattern from group to group.
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<BYTE>(i * 7 + i / 4);
    Send(t, 1, picture, 0);
    // Sent only to push the first picture out; it stays in the pump itself.
    Send(t, 1, picture, 40);
    ASSERT_EQ(FCaptureObject->Received.size(), 1u);
    ComPtr<IQELUncompressedVideoFrame> frame;
    ASSERT_EQ(FCaptureObject->Received[0].As(frame), S_OK);
    LONG width = 0, height = 0, colorSpace = 0;
    frame->get_Width(&width);
    frame->get_Height(&height);
    frame->get_ColorSpace(&colorSpace);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 576);
    EXPECT_EQ(colorSpace, QEL_CS_YUY2);
    const std::vector<BYTE> out = BytesOf(frame.Get());
    ASSERT_EQ(out.size(), picture.size());
    // UYVY stores U Y V Y and YUY2 stores Y U Y V, so each pair of bytes changes places. Comparing
    // at the same offsets also rules out a flipped picture or padded rows. The assertion stops at
    // the first mismatch, which spares one failure per byte.
    for (std::size_t i = 0; i < out.size(); i += 4)
    {
        ASSERT_EQ(out[i], picture[i + 1]) << i;
        ASSERT_EQ(out[i + 1], picture[i]) << i;
        ASSERT_EQ(out[i + 2], picture[i + 3]) << i;
        ASSERT_EQ(out[i + 3], picture[i + 2]) << i;
    }
}

TEST_F(SamplePump, TheSequenceHeaderGoesBeforeTheFirstGroupOfARecordingAndOfAPreview)
{
    const dshow::MediaType mpeg2 = Mpeg2VideoType();
    const PumpTargets t = Targets(mpeg2, Both);
    FPump.Restart(t, {});
    const std::vector<BYTE> first = MpegSample(12, true);
    const std::vector<BYTE> header(first.begin(), first.begin() + 12);
    const std::vector<BYTE> second = MpegSample(0, false);
    const std::vector<BYTE> third = MpegSample(0, true);
    Send(t, 1, first, 0);
    Send(t, 1, second, 40, false);
    Send(t, 1, third, 80);
    Send(t, 1, second, 120, false);
    ASSERT_EQ(FCaptureObject->Received.size(), 3u);
    // The recording's first sync point: the stored header before its group of pictures.
    std::vector<BYTE> expected = header;
    // The first sample already begins with a header of its own, so the recording gets it twice: 12
    // + 12 + 13 = 37 bytes. The two copies are equal.
    expected.insert(expected.end(), header.begin(), header.end());
    expected.insert(expected.end(), first.begin() + 12, first.end());
    EXPECT_EQ(BytesOf(FCaptureObject->Received[0]), expected);
    // A picture that is no sync point passes unchanged, 7 bytes in and 7 out.
    EXPECT_EQ(BytesOf(FCaptureObject->Received[1]), second);
    // The preview's: the first sync point after a first picture reached it.
    expected = header;
    expected.insert(expected.end(), third.begin(), third.end());
    // The third sample has no header of its own: its 13 bytes come out as 25, led by the 12 bytes
    // remembered from the first sample.
    EXPECT_EQ(BytesOf(FPreviewObject->Received[2]), expected);
    ComPtr<IQELCompressedVideoFrame> frame;
    ASSERT_EQ(FPreviewObject->Received[2].As(frame), S_OK);
    LONG type = -1;
    frame->get_FrameType(&type);
    EXPECT_EQ(type, 1);

    // A header longer than its store is not taken.
    FPump.Restart(t, {});
    PumpTargets clean = Targets(mpeg2, DEVICE_STATE_CAPTURE);
    FCaptureObject->Received.clear();
    const std::vector<BYTE> huge = MpegSample(500, true);
    Send(clean, 1, huge, 0);
    Send(clean, 1, second, 40, false);
    ASSERT_EQ(FCaptureObject->Received.size(), 1u);
    // Exactly the 513 bytes sent. A stored copy would have made it 1013, and the 12-byte header
    // from before Restart does not turn up either.
    EXPECT_EQ(BytesOf(FCaptureObject->Received[0]), huge);
    EXPECT_NE(ReadFile(FLogPath).find("\tSequence header of 500 bytes skipped\r\n"), std::string::npos);
}

TEST_F(SamplePump, SoundGoesAtOnceAndDriftIsReported)
{
    const dshow::MediaType video = VideoType(MEDIASUBTYPE_YUY2, 8, 2);
    const dshow::MediaType stereo = SoundType(2);
    const PumpTargets t = Targets(video, Both, &stereo.Get());
    FPump.Restart(t, {});
    Send(t, 2, std::vector<BYTE>(19200, 1), 0); // 100 ms of 48 kHz stereo
    // One sample is enough: sound is not held back for a successor.
    ASSERT_EQ(FCaptureObject->Received.size(), 1u);
    ComPtr<IQELAudioData> audio;
    ASSERT_EQ(FCaptureObject->Received[0].As(audio), S_OK);
    // The object holds 18 bytes more than the sound sent, so its size must not be used for the
    // duration: 19218 bytes would give about 100.09 ms, while the 19200 bytes of sound give the
    // 100.0 expected below.
    EXPECT_EQ(BytesOf(audio.Get()).size(), 19200u + 18);
    double duration = 0;
    audio->get_Duration(&duration);
    EXPECT_DOUBLE_EQ(duration, 100.0);
    EXPECT_TRUE(FErrors.empty());
    Send(t, 1, std::vector<BYTE>(32, 9), 20500); // pictures 20.5 s ahead of the sound
    // Reported as soon as the picture arrives, although the picture itself is still held back.
    EXPECT_EQ(FErrors, (std::vector<LONG>{-4}));
    Send(t, 2, std::vector<BYTE>(192, 1), 41000); // sound 20.5 s ahead of the pictures
    // The list grows over the whole test, so the first error is still in it. Both directions
    // report the same number, and only the log texts below tell them apart.
    EXPECT_EQ(FErrors, (std::vector<LONG>{-4, -4}));
    const std::string log = ReadFile(FLogPath);
    EXPECT_NE(log.find("\tError: Large video-audio unsync!\r\n"), std::string::npos);
    EXPECT_NE(log.find("\tError: Large audio-video unsync!\r\n"), std::string::npos);
    EXPECT_NE(log.find("\taudio duration = 100.000\r\n\taudioTimeStamp = 0.000\r\n"), std::string::npos);

    // A sound format without channels gives no duration and divides by nothing.
    const dshow::MediaType silent = SoundType(0);
    const PumpTargets s = Targets(video, DEVICE_STATE_CAPTURE, &silent.Get());
    FPump.Restart(s, {});
    FCaptureObject->Received.clear();
    Send(s, 2, std::vector<BYTE>(64, 1), 10);
    ASSERT_EQ(FCaptureObject->Received.size(), 1u);
    // Starts as true, so the check passes only if the object really says that it has no duration.
    VARIANT_BOOL has = VARIANT_TRUE;
    FCaptureObject->Received[0]->get_IsDurationExist(&has);
    EXPECT_EQ(has, VARIANT_FALSE);
}

TEST_F(SamplePump, DumpFilesAreNamedByWhatTheDeviceDelivers)
{
    const std::string base = FRoot.Path() + "/dump";
    struct Row
    {
        dshow::MediaType Type;
        std::string Video;
    };
    const Row rows[] = {{VideoType(MEDIASUBTYPE_UYVY, 8, 2), ".vraw"},
                        {StreamType(MEDIASUBTYPE_MPEG2_PROGRAM), ".mpg"},
                        {StreamType(MEDIASUBTYPE_MPEG2_TRANSPORT), ".ts"}};
    const dshow::MediaType sound = SoundType(2);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Video);
        const PumpTargets t = Targets(row.Type, DEVICE_STATE_PREVIEW, &sound.Get());
        // Each row restarts the pump with dumping on and the same base name; the extension that
        // follows from the device's type keeps the rows from overwriting each other.
        FPump.Restart(t, {true, base});
        // A single picture reaches the file although no second one pushes it on to the receivers.
        // All bytes are equal, so this does not show whether UYVY is written before or after its
        // conversion.
        Send(t, 1, std::vector<BYTE>(32, 5), 0);
        Send(t, 2, std::vector<BYTE>(16, 6), 0);
        // Ends the dump before the files are read, so that they are complete.
        FPump.End();
        EXPECT_EQ(ReadFile(base + row.Video), std::string(32, '\x05'));
        // The sound file takes the full video name and adds its own extension, as in
        // dump.mpg.araw.
        EXPECT_EQ(ReadFile(base + row.Video + ".araw"), std::string(16, '\x06'));
    }
}

TEST_F(SamplePump, ARefusedSampleIsDroppedAndCountedAndThePumpGoesOn)
{
    const dshow::MediaType ps = StreamType(MEDIASUBTYPE_MPEG2_PROGRAM);
    const PumpTargets t = Targets(ps, Both);
    FPump.Restart(t, {});
    FPreviewObject->Refuse = true;
    Send(t, 1, {1}, 0);
    Send(t, 1, {2}, 40);
    Send(t, 1, {3}, 80);
    // Three samples but two refusals: the third is still held back and has not been offered to
    // anyone.
    EXPECT_EQ(FPump.DroppedSamples(), 2u);
    // The refusal concerns the preview alone; the recording still gets the same two pictures.
    EXPECT_EQ(FCaptureObject->Received.size(), 2u);
    // Only accepted pictures count for the preview.
    EXPECT_EQ(FPreviewCount, 0u);
    // 0x80004005 is E_FAIL, the value the refusing receiver returns, so the log passes on the
    // receiver's own result.
    EXPECT_NE(ReadFile(FLogPath).find("\tError: VideoReceiverPreview->SendData (video): hr=0x80004005"),
              std::string::npos);
}
