// The server module end to end, as the tuner control and the program use it: registered by regsvr
// into the test's root, created by its ProgID, each kind of card detected, tuned to its station,
// previewed (the player's snapshot shows the station's test card) and recorded for 5 s of test
// clock time into a file that ffprobe reads as MPEG-2 video with MPEG audio. A card pulled out
// while recording is reported by OnDeviceChange and leaves a playable file.
#include "AnalogTestSupport.h"

#include "ToolRunner.h"
#include "analog/IVantorATV.h"
#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "common/MTConverter.h"
#include "common/QELVantorDevice.h"
#include "dshow/devices/AnalogCard.h"
#include "dshow/devices/CardFaults.h"
#include "dshow/graph/DeviceGuids.h"
#include "media/buffer/QELPelliq.h"
#include "media/player/QELKessar.h"
#include "media/videofile/QELTamrin3.h"
#include "win/DeviceNotification.h"
#include "win/Registry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

using namespace analog_test;

namespace
{
struct Station
{
    const Card* Device;
    ULONG Country;
    LONG Channel;
    const char* Name; // for the test's name
};

void PrintTo(const Station& station, std::ostream* out)
{
    *out << station.Name;
}

const Station Stations[] = {
    {&PsCard, 83, 5, "ProgramStream"},
    {&TsCard, 83, 27, "TransportStream"},
    {&RawCard, 229, 23, "UncompressedWithSound"},
    {&UyvyCard, 230, 4, "UncompressedWithAudioDevice"},
};

std::string ClassesText(const std::string& key, const char* name = nullptr)
{
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return "<no key>";
    char data[512] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    const LONG rc = RegQueryValueEx(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(handle);
    return rc == ERROR_SUCCESS ? std::string(data) : "<no value>";
}

// The colour of the lower band of a channel's test card (BT.601 from its Y, U and V), as B, G, R.
std::array<int, 3> BandColour(LONG channel)
{
    const double y = 1.164 * (48 - 16);
    const double u = 96 + channel * 37 % 64 - 128.0;
    const double v = 96 + channel * 53 % 64 - 128.0;
    auto clamp = [](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 255.0))); };
    return {clamp(y + 2.017 * u), clamp(y - 0.392 * u - 0.813 * v), clamp(y + 1.596 * v)};
}

template <class T>
ComPtr<T> Control(IQELVantorDevice* device, ULONG id)
{
    ComPtr<IUnknown> object;
    ComPtr<T> typed;
    if (SUCCEEDED(device->GetControlInterface(id, &object)) && object)
        object.As(typed);
    return typed;
}

class EndToEnd : public AnalogTest
{
protected:
    void SetUp() override
    {
        AnalogTest::SetUp();
        const auto registered = testing_support::RunTool({QEL_REGSVR, QEL_ANALOG_SERVER});
        ASSERT_EQ(registered.ExitCode, 0) << registered.Out << registered.Err;
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID("QELVantorATV.VantorATV", &clsid), S_OK);
        ASSERT_TRUE(clsid == CLSID_CVantorATV);
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&FTuning)), S_OK);
        ASSERT_EQ(FTuning.As(FDevice), S_OK);
        FDevice->put_logFileEnabled(VARIANT_TRUE);
        FLogPath = FRoot.Path() + "/test_ATV.log";
        BSTR path = com::StringToBstr(FLogPath);
        FDevice->put_logFilePath(path);
        SysFreeString(path);
        ASSERT_EQ(FDevice->DetectDevices(), S_OK);
    }
    void TearDown() override
    {
        FPlayer = nullptr;
        FFile = nullptr;
        FSaver = nullptr;
        FTuning = nullptr;
        FDevice = nullptr;
        CoFreeUnusedLibraries();
        AnalogTest::TearDown();
    }

    LONG Error()
    {
        LONG number = 0;
        BSTR text = nullptr;
        FDevice->GetLastError(&number, &text);
        SysFreeString(text);
        return number;
    }
    ULONG PositionOf(const Card& card)
    {
        ULONG count = 0;
        FDevice->get_deviceCount(&count);
        for (ULONG i = 0; i < count; ++i)
        {
            FDevice->put_deviceNum(i);
            BSTR name = nullptr;
            FDevice->get_deviceName(&name);
            const bool match = com::BstrToString(name) == card.DisplayName;
            SysFreeString(name);
            if (match)
                return i;
        }
        ADD_FAILURE() << card.DisplayName << " not listed";
        return 0;
    }
    LONG FramesDelivered()
    {
        ULONG frames = 0;
        FDevice->get_captureSuccessFramesCount(&frames);
        return static_cast<LONG>(frames);
    }
    // Advances the test clock by exactly ms, a picture period (40 ms) at a time, the last step
    // shorter, and waits until the card delivered its pictures. Each step waits until the cards
    // have handed over what was due and the capture thread took it: the hand-over waits for the
    // capture thread on this clock, and a clock that ran seconds ahead of a capture thread that a
    // busy machine holds up would time it out and lose that picture (a key picture: its whole
    // group).
    void Run(int ms)
    {
        // Stream formats carry no picture rate: 25 per second, the lower of the two, is reached by
        // a card of either standard.
        const double rate = FConverter.FrameRate() > 0 ? FConverter.FrameRate() : 25.0;
        const LONG target = FramesDelivered() + static_cast<LONG>(ms * rate / 1000) - 1;
        const auto caughtUp = [] { return dshow::devices::AnalogCard::StreamsCaughtUp(); };
        for (int done = 0; done < ms;)
        {
            ASSERT_TRUE(WaitFor(caughtUp)) << "the card's stream stands still at " << done << " ms";
            const int step = std::min(40, ms - done);
            FClock.Advance(static_cast<ULONGLONG>(step));
            done += step;
        }
        ASSERT_TRUE(WaitFor(caughtUp));
        ASSERT_TRUE(WaitFor([&] { return FramesDelivered() >= target; })) << FramesDelivered() << " < " << target;
    }

    // The tuner control's StartTuner and StartPreview, with the station tuned.
    void TuneAndPreview(const Station& station)
    {
        FDevice->put_deviceNum(PositionOf(*station.Device));
        ASSERT_EQ(FDevice->InitDevice(), S_OK);
        ASSERT_EQ(Error(), 0);
        ASSERT_EQ(FTuning->put_countryCodeNum(station.Country), S_OK);
        ASSERT_EQ(FDevice->ApplyDeviceSettings(), S_OK);
        ASSERT_EQ(FTuning->put_channelNum(station.Channel), S_OK);
        VARIANT_BOOL signal = VARIANT_FALSE;
        FTuning->IsSignalPresent(&signal);
        ASSERT_EQ(signal, VARIANT_TRUE);

        FDevice->put_deviceOutputNum(0);
        IUnknown* mt = nullptr;
        ASSERT_EQ(FDevice->get_deviceOutputMediaType(&mt), S_OK);
        FVideoType = reinterpret_cast<const AM_MEDIA_TYPE*>(mt);
        ASSERT_TRUE(FConverter.SetMediaTypeVideo(FVideoType));
        ULONG audioType = 0;
        FDevice->get_deviceOutputAudioType(&audioType);
        if (audioType == 1)
        {
            IUnknown* amt = nullptr;
            FDevice->get_deviceOutputAudioMediaType(&amt);
            ASSERT_TRUE(FConverter.SetMediaTypeAudio(reinterpret_cast<const AM_MEDIA_TYPE*>(amt)));
        }
        FTransport = FConverter.StreamKind() == MT_STREAM_TRANSPORT;
        FDemuxer = Control<ITSDemuxer>(FDevice, DEVICE_CONTROL_TS_DEMUXER);
        FPreview = Control<IQELVideoReceiver>(FDevice, DEVICE_CONTROL_PREVIEW_RECEIVER);
        ComPtr<IQELVideoSource> source = Control<IQELVideoSource>(FDevice, DEVICE_CONTROL_PREVIEW_SOURCE);
        ASSERT_TRUE(FPreview && source && FDemuxer);
        ASSERT_TRUE(FConverter.SetPreviewParams(FPreview, source, 0, 0, FTransport, FDemuxer));
        ASSERT_EQ(CoCreateInstance(CLSID_CKessarCore, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&FPlayer)), S_OK);
        FPlayer->SetAudioFormat(44100, 2, 16, 3);
        FPlayer->set_VideoSource(source);
        ASSERT_EQ(FDevice->StartPreview(), S_OK);
        ASSERT_EQ(Error(), 0);
        VARIANT_BOOL ok = VARIANT_FALSE;
        FPreview->Start(&ok);
        ASSERT_EQ(ok, VARIANT_TRUE);
        ASSERT_EQ(FPlayer->Play(0), S_OK);
    }

    // The tuner control's StartRecord into a file of the test root.
    void StartRecord()
    {
        FRecordPath = FRoot.Path() + "/Movie_00000.mpg";
        ASSERT_TRUE(FConverter.SetMediaTypeVideo(FVideoType));
        FCapture = Control<IQELVideoReceiver>(FDevice, DEVICE_CONTROL_CAPTURE_RECEIVER);
        ComPtr<IQELVideoSource> source = Control<IQELVideoSource>(FDevice, DEVICE_CONTROL_CAPTURE_SOURCE);
        ASSERT_EQ(CoCreateInstance(CLSID_CTamrin3, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&FFile)), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_CQELFileSaver2, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&FSaver)), S_OK);
        ASSERT_TRUE(FConverter.SetCaptureParams(FFile, FCapture, source, 0, 0, FTransport, FDemuxer));
        BSTR name = com::StringToBstr(FRecordPath);
        ASSERT_EQ(FFile->CreateFile(name), S_OK);
        SysFreeString(name);
        FSaver->set_TamrinTemplate(FFile);
        FSaver->set_VideoSource(source);
        ASSERT_EQ(FDevice->StartCapture(), S_OK);
        ASSERT_EQ(Error(), 0);
        VARIANT_BOOL ok = VARIANT_FALSE;
        FCapture->Start(&ok);
        ASSERT_EQ(ok, VARIANT_TRUE);
        FSaver->StartWriting(&ok);
        ASSERT_EQ(ok, VARIANT_TRUE);
    }

    // The tuner control's StopRecord, StopPreview and StopTuner, once what was captured is written.
    void StopAll()
    {
        VARIANT queued;
        VariantInit(&queued);
        BSTR key = com::StringToBstr("QueuedBytes");
        EXPECT_TRUE(WaitFor([&] {
            FCapture->GetAdditionalParam(key, &queued);
            return queued.vt == VT_UI8 && queued.ullVal == 0;
        }));
        SysFreeString(key);
        FSaver->StopWriting();
        LONG saverError = -1;
        FSaver->get_LastError(&saverError);
        EXPECT_EQ(saverError, 0);
        FFile->CloseFile();
        FCapture->Stop();
        EXPECT_EQ(FDevice->StopCapture(), S_OK);
        FPlayer->Stop();
        FPreview->Stop();
        EXPECT_EQ(FDevice->StopPreview(), S_OK);
        EXPECT_EQ(FDevice->StopDevice(), S_OK);
        VARIANT_BOOL active = VARIANT_TRUE;
        FDevice->get_deviceActive(&active);
        EXPECT_EQ(active, VARIANT_FALSE);
    }

    void ExpectPlayableMpeg(double seconds)
    {
        const auto codecs = testing_support::RunTool(
            {"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", FRecordPath});
        ASSERT_EQ(codecs.ExitCode, 0) << codecs.Err;
        EXPECT_NE(codecs.Out.find("mpeg2video"), std::string::npos) << codecs.Out;
        EXPECT_NE(codecs.Out.find("mp2"), std::string::npos) << codecs.Out;
        const auto duration = testing_support::RunTool({"ffprobe", "-v", "error", "-show_entries", "format=duration",
                                                        "-of", "default=noprint_wrappers=1:nokey=1", FRecordPath});
        ASSERT_EQ(duration.ExitCode, 0) << duration.Err;
        EXPECT_NEAR(std::atof(duration.Out.c_str()), seconds, 0.5) << duration.Out;
        const auto decode = testing_support::RunTool(
            {"ffmpeg", "-v", "error", "-nostdin", "-i", FRecordPath, "-f", "null", "-"});
        EXPECT_EQ(decode.ExitCode, 0) << decode.Err;
    }

    ComPtr<IVantorATV> FTuning;
    ComPtr<IQELVantorDevice> FDevice;
    MTConverter FConverter;
    const AM_MEDIA_TYPE* FVideoType = nullptr;
    bool FTransport = false;
    ComPtr<ITSDemuxer> FDemuxer;
    ComPtr<IQELVideoReceiver> FPreview, FCapture;
    ComPtr<IKessarCore> FPlayer;
    ComPtr<ITamrin3> FFile;
    ComPtr<IQELFileSaver2> FSaver;
    std::string FRecordPath;
};

class EachCard : public EndToEnd, public ::testing::WithParamInterface<Station>
{};
} // namespace

TEST_F(EndToEnd, RegsvrRegistersTheServerIntoAFreshRoot)
{
    const std::string clsid = com::GuidToString(CLSID_CVantorATV);
    const std::string library = com::GuidToString(LIBID_QELVantorATV);
    EXPECT_EQ(ClassesText("CLSID\\" + clsid), "CVantorATV Object");
    EXPECT_EQ(ClassesText("CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel"), "apartment");
    EXPECT_EQ(ClassesText("CLSID\\" + clsid + "\\ProgID"), "QELVantorATV.VantorATV.1");
    EXPECT_EQ(ClassesText("CLSID\\" + clsid + "\\VersionIndependentProgID"), "QELVantorATV.VantorATV");
    EXPECT_EQ(ClassesText("CLSID\\" + clsid + "\\TypeLib"), library);
    EXPECT_NE(ClassesText("CLSID\\" + clsid + "\\Programmable"), "<no key>");
    EXPECT_EQ(ClassesText("QELVantorATV.VantorATV\\CurVer"), "QELVantorATV.VantorATV.1");
    EXPECT_EQ(ClassesText("AppID\\" + library), "QELVantorATV");
    EXPECT_EQ(ClassesText("AppID\\QELVantorATV.DLL", "AppID"), library);
    ULONG count = 0;
    FDevice->get_deviceCount(&count);
    EXPECT_EQ(count, 4u);
}

TEST_P(EachCard, IsTunedPreviewedAndRecorded)
{
    const Station& station = GetParam();
    TuneAndPreview(station);
    // Two groups of 12 pictures: the recording of an MPEG card begins with a key picture. The
    // clock stops short of the third group's key picture (960 ms), so that it cannot reach the card
    // before the recording starts, however late the test's thread runs: the recording begins on it.
    ASSERT_NO_FATAL_FAILURE(Run(940));
    ASSERT_TRUE(WaitFor([&] {
        LONG has = 0;
        FPlayer->HasVideoFrame(&has);
        return has != 0;
    }));
    // The snapshot shows the station's test card: the tint of its lower band.
    VARIANT value;
    VariantInit(&value);
    BSTR key = com::StringToBstr("GetSnapShot");
    ASSERT_EQ(FPlayer->GetAdditionalParam(key, &value), S_OK);
    SysFreeString(key);
    ASSERT_EQ(value.vt, VT_UNKNOWN);
    ComPtr<IQELUncompressedVideoFrame> frame;
    ASSERT_EQ(value.punkVal->QueryInterface(IID_PPV_ARGS(&frame)), S_OK);
    VariantClear(&value);
    LONG width = 0, height = 0, stride = 0, space = 0;
    frame->get_Width(&width);
    frame->get_Height(&height);
    frame->get_Stride(0, &stride);
    frame->get_ColorSpace(&space);
    BYTE* pixels = nullptr;
    frame->get_Buffer(&pixels);
    ASSERT_TRUE(pixels && width > 16 && height > 16);
    const LONG row = (space & QEL_CS_BOTTOM_UP) ? 8 : height - 8;
    const BYTE* p = pixels + row * stride + (width - 16) * 4;
    const std::array<int, 3> expected = BandColour(station.Channel);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[c], expected[static_cast<std::size_t>(c)], 24) << "component " << c;

    StartRecord();
    ASSERT_NO_FATAL_FAILURE(Run(5000));
    StopAll();
    ExpectPlayableMpeg(5.0);
    EXPECT_EQ(Error(), 0);
}

INSTANTIATE_TEST_SUITE_P(Analog, EachCard, ::testing::ValuesIn(Stations),
                         [](const ::testing::TestParamInfo<Station>& info) { return std::string(info.param.Name); });

// The program-stream card knows NTSC_M and the PAL and SECAM standards: the country's standard,
// switched on by the applied settings, sets the pictures the preview finds in the stream.
TEST_F(EndToEnd, TheStandardInForceSetsThePicturesOfAStreamCard)
{
    struct Row
    {
        Station Tuned;
        LONG Height;
        double FrameRate;
    };
    const Row rows[] = {
        {{&PsCard, 230, 4, "NTSC_M"}, 480, 30000.0 / 1001},
        {{&PsCard, 83, 5, "PAL_B"}, 576, 25.0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Tuned.Name);
        TuneAndPreview(row.Tuned);
        // The preview finds the format once it has probed enough of the stream.
        VARIANT_BOOL ready = VARIANT_FALSE;
        for (int second = 0; second < 8 && ready == VARIANT_FALSE; ++second)
        {
            ASSERT_NO_FATAL_FAILURE(Run(1000));
            FPreview->get_formatReady(&ready);
        }
        ASSERT_NE(ready, VARIANT_FALSE);
        ComPtr<IUnknown> found;
        ASSERT_EQ(FPreview->get_videoFormat(&found), S_OK);
        ComPtr<IQELVideoFormat> format;
        ASSERT_TRUE(found && SUCCEEDED(found.As(format)));
        LONG width = 0, height = 0;
        double rate = 0.0;
        format->get_Width(&width);
        format->get_Height(&height);
        format->get_FrameRate(&rate);
        EXPECT_EQ(width, 720);
        EXPECT_EQ(height, row.Height);
        EXPECT_NEAR(rate, row.FrameRate, 0.01);
        FPlayer->Stop();
        FPreview->Stop();
        EXPECT_EQ(FDevice->StopPreview(), S_OK);
        EXPECT_EQ(FDevice->StopDevice(), S_OK);
        FPlayer = nullptr;
    }
}

TEST_F(EndToEnd, ACardPulledOutWhileRecordingLeavesAPlayableFile)
{
    const Station& station = Stations[0];
    TuneAndPreview(station);
    // The recording joins the program stream in the middle of a group of pictures (picture 25).
    ASSERT_NO_FATAL_FAILURE(Run(1000));
    StartRecord();
    ASSERT_NO_FATAL_FAILURE(Run(2000));
    const ULONG position = PositionOf(*station.Device);
    const std::string path = DevicePath(station.Device->FriendlyName);
    Unplug(*station.Device);
    // What the tuner control passes on from its window.
    std::vector<BYTE> message = DeviceInterfaceMessage(KSCATEGORY_CAPTURE, path);
    ULONG result = 0, action = 0, index = 99;
    ASSERT_EQ(FDevice->OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(message.data()), &result,
                                      &action, &index),
              S_OK);
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(action, DEVICE_CHANGE_REMOVED);
    EXPECT_EQ(index, position);
    ULONG count = 0;
    FDevice->get_deviceCount(&count);
    EXPECT_EQ(count, 3u);
    // The tuner control stops the recording, the preview and the tuner of the removed card.
    StopAll();
    // From the next key picture (picture 36) to the last one before the card went (picture 74).
    ExpectPlayableMpeg(1.5);
    EXPECT_NE(ReadFile(FLogPath).find("Device REMOVED: #" + std::to_string(position) + " - Vexo Encorder 250"),
              std::string::npos);
}

TEST_F(EndToEnd, ADamagedStreamStillRecordsAPlayableFile)
{
    // Every fifth step of the transport stream overwritten in part with noise.
    dshow::devices::CardFaults faults;
    faults.GarbageEvery = 5;
    dshow::devices::SetCardFaults(DevicePath(TsCard.FriendlyName), faults);
    TuneAndPreview(Stations[1]);
    // Short of the third group's key picture, which the recording then begins with.
    ASSERT_NO_FATAL_FAILURE(Run(940));
    StartRecord();
    ASSERT_NO_FATAL_FAILURE(Run(3000));
    StopAll();
    ExpectPlayableMpeg(3.0);
}
