// The digital server end to end on the simulated air and the test clock, as the tuner control and
// the program use it: every item of the description files applied and scanned for the four
// standards (the services found are exactly those of the locking multiplexes), a TV service
// previewed and recorded with its second audio stream, a radio service, the scrambled one, the
// guide, a tuner pulled out while recording, and the whole transport stream written to a file.
#include <gtest/gtest.h>

#include "DigitalRig.h"
#include "ToolRunner.h"
#include "broadcast/Air.h"
#include "broadcast/DeviceSet.h"
#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "dshow/devices/BdaStreamTap.h"
#include "dshow/devices/BdaTunerFaults.h"
#include "dshow/graph/DeviceGuids.h"
#include "media/buffer/QELPelliq.h"
#include "media/core/QELOstrel3.h"
#include "media/player/QELKessar.h"
#include "media/videofile/QELTamrin3.h"
#include "support/WithheldDeadline.h"
#include "win/DeviceNotification.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace digital_test;

namespace
{
bool WaitFor(const std::function<bool()>& condition)
{
    testing_support::WithheldDeadline limit(std::chrono::seconds(60));
    while (!condition())
    {
        if (limit.Passed())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <class T>
ComPtr<T> Control(IQELVantorDevice* device, ULONG id)
{
    ComPtr<IUnknown> object;
    ComPtr<T> typed;
    if (SUCCEEDED(device->GetControlInterface(id, &object)) && object)
        object->QueryInterface(IID_PPV_ARGS(&typed));
    return typed;
}

// The services of a standard's locking multiplexes as the server should list them.
std::vector<ServiceRecord> Expected(broadcast::Standard standard)
{
    std::vector<ServiceRecord> services;
    for (const broadcast::MultiplexInfo& m : broadcast::Air::Instance()->Info().Multiplexes)
        if (m.Std == standard && m.Locks)
            for (const broadcast::ServiceInfo& s : m.Services)
            {
                ServiceRecord r;
                // An ATSC channel table holds short names of seven characters.
                r.Name = standard == broadcast::Standard::ATSC ? s.Name.substr(0, 7) : s.Name;
                r.Provider = standard == broadcast::Standard::ATSC ? "unknown" : s.Provider;
                r.Type = s.Kind == broadcast::ServiceKind::Television ? 1
                         : s.Kind == broadcast::ServiceKind::Radio    ? 2
                                                                      : 3;
                r.Scrambled = s.Scrambled;
                r.Languages = s.Languages;
                r.Teletext = s.TeletextPid != 0;
                r.Video = s.VideoPid != 0;
                services.push_back(r);
            }
    std::sort(services.begin(), services.end());
    return services;
}

// The tint of the lower band of a service's test card (its position in the multiplex), as B, G, R.
std::array<int, 3> BandColour(unsigned index)
{
    const double y = 1.164 * (48 - 16);
    const double u = 96 + index * 37 % 64 - 128.0;
    const double v = 96 + index * 53 % 64 - 128.0;
    auto clamp = [](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 255.0))); };
    return {clamp(y + 2.017 * u), clamp(y - 0.392 * u - 0.813 * v), clamp(y + 1.596 * v)};
}

struct Probe
{
    int Exit = -1;
    std::string Codecs; // codec names, one a line
    std::string Error;
};

Probe ProbeFile(const std::string& path)
{
    const auto probe = testing_support::RunTool(
        {"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", path});
    // One codec a line; side data adds empty fields and lines.
    std::string codecs;
    std::istringstream lines(probe.Out);
    for (std::string line; std::getline(lines, line);)
    {
        line.erase(std::remove(line.begin(), line.end(), ','), line.end());
        if (!line.empty())
            codecs += line + "\n";
    }
    return {probe.ExitCode, codecs, probe.Err};
}

} // namespace

// Preview and recording of the tuned multiplex's services, as the tuner control drives them.
class DigitalService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Rig.InitTuner(DTV_TYPE_DVBT));
        Rig.SelectItem(DTV_TYPE_DVBT, 0);
        ASSERT_EQ(Rig.Apply(), S_OK);
        ASSERT_EQ(Rig.LastError(), 0);
    }
    void TearDown() override
    {
        FPlayer = nullptr;
        FSaver = nullptr;
        FFile = nullptr;
        FTimeShift = nullptr;
    }

    void StartPreview()
    {
        FPreview = Control<IQELVideoReceiver>(Rig.Device, DEVICE_CONTROL_PREVIEW_RECEIVER);
        FTimeShift = Control<IUVideoTimeShift>(Rig.Device, DEVICE_CONTROL_TIMESHIFT);
        ASSERT_TRUE(FPreview && FTimeShift);
        BSTR folder = com::StringToBstr(Rig.Root.Path());
        FTimeShift->set_DumpDirectory(folder);
        SysFreeString(folder);
        VARIANT_BOOL ok = VARIANT_FALSE;
        ASSERT_EQ(FTimeShift->Start(&ok), S_OK);
        FTimeShift->SetPlayForPlayer();
        ComPtr<IQELVideoSource> shown;
        FTimeShift->QueryInterface(IID_PPV_ARGS(&shown));
        ASSERT_EQ(CoCreateInstance(CLSID_CKessarCore, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&FPlayer)), S_OK);
        FPlayer->SetAudioFormat(44100, 2, 16, 3);
        FPlayer->set_VideoSource(shown);
        ASSERT_EQ(Rig.Device->StartPreview(), S_OK);
        FPreview->Start(&ok);
        ASSERT_EQ(ok, VARIANT_TRUE);
        ASSERT_EQ(FPlayer->Play(0), S_OK);
    }

    bool HasPicture()
    {
        LONG has = 0;
        FPlayer->HasVideoFrame(&has);
        return has != 0;
    }

    void StartRecord(const std::string& name)
    {
        FRecordPath = Rig.Root.Path() + "/" + name;
        FCapture = Control<IQELVideoReceiver>(Rig.Device, DEVICE_CONTROL_CAPTURE_RECEIVER);
        ComPtr<IQELVideoSource> source = Control<IQELVideoSource>(Rig.Device, DEVICE_CONTROL_CAPTURE_SOURCE);
        ASSERT_TRUE(FCapture && source);
        ASSERT_EQ(CoCreateInstance(CLSID_CTamrin3, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&FFile)), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_CQELFileSaver2, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&FSaver)), S_OK);
        FFile->put_TamrinType(QEL_TAMRIN_MPEG);
        BSTR file = com::StringToBstr(FRecordPath);
        ASSERT_EQ(FFile->CreateFile(file), S_OK);
        SysFreeString(file);
        FSaver->set_TamrinTemplate(FFile);
        FSaver->set_VideoSource(source);
        ASSERT_EQ(Rig.Device->StartCapture(), S_OK);
        VARIANT_BOOL ok = VARIANT_FALSE;
        FCapture->Start(&ok);
        ASSERT_EQ(ok, VARIANT_TRUE);
        FSaver->StartWriting(&ok);
        ASSERT_EQ(ok, VARIANT_TRUE);
    }

    // The tuner control's StopRecord, StopPreview and StopTuner once what was captured is written
    // (or once the saver gave up, when a failure is expected).
    void StopAll(bool saverFails = false)
    {
        if (FCapture)
        {
            BSTR key = com::StringToBstr("QueuedBytes");
            LONG saverError = -1;
            EXPECT_TRUE(WaitFor([&] {
                if (saverFails)
                    return SUCCEEDED(FSaver->get_LastError(&saverError)) && saverError != 0;
                VARIANT queued;
                VariantInit(&queued);
                FCapture->GetAdditionalParam(key, &queued);
                return queued.vt == VT_UI8 && queued.ullVal == 0;
            }));
            SysFreeString(key);
            FSaver->StopWriting();
            FSaver->get_LastError(&saverError);
            EXPECT_EQ(saverError != 0, saverFails);
            FFile->CloseFile();
            FCapture->Stop();
            EXPECT_EQ(Rig.Device->StopCapture(), S_OK);
        }
        if (FPlayer)
        {
            FPlayer->Stop();
            FPreview->Stop();
            FTimeShift->Stop();
            EXPECT_EQ(Rig.Device->StopPreview(), S_OK);
        }
        EXPECT_EQ(Rig.Device->StopDevice(), S_OK);
    }

    void ExpectDecodesWhole()
    {
        const auto decode = testing_support::RunTool(
            {"ffmpeg", "-v", "error", "-nostdin", "-i", FRecordPath, "-f", "null", "-"});
        EXPECT_EQ(decode.ExitCode, 0) << decode.Err;
        EXPECT_EQ(decode.Err, "");
    }

    DigitalRig Rig;
    ComPtr<IQELVideoReceiver> FPreview, FCapture;
    ComPtr<IUVideoTimeShift> FTimeShift;
    ComPtr<IKessarCore> FPlayer;
    ComPtr<ITamrin3> FFile;
    ComPtr<IQELFileSaver2> FSaver;
    std::string FRecordPath;
};

TEST(DigitalScan, EveryItemOfEachStandardFindsExactlyTheLockingMultiplexesServices)
{
    struct Row
    {
        LONG Standard;
        broadcast::Standard Air;
        LONG Items; // of the first satellite or region, the one the air covers
    };
    const Row rows[] = {
        {DTV_TYPE_DVBS, broadcast::Standard::DVBS, 6},
        {DTV_TYPE_DVBT, broadcast::Standard::DVBT, 4},
        {DTV_TYPE_DVBC, broadcast::Standard::DVBC, 4},
        {DTV_TYPE_ATSC, broadcast::Standard::ATSC, 4},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(broadcast::StandardName(row.Air));
        DigitalRig rig;
        ASSERT_TRUE(rig.InitTuner(row.Standard));
        std::vector<ServiceRecord> found;
        int silent = 0;
        for (LONG item = 0; item < row.Items; ++item)
        {
            rig.SelectItem(row.Standard, item);
            ASSERT_EQ(rig.Apply(), S_OK);
            const std::vector<ServiceRecord> services = rig.Services();
            if (services.empty())
            {
                ++silent;
                // A frequency that gives nothing leaves no signal behind.
                LONG quality = -1;
                rig.Server->get_signalQuality(&quality);
                EXPECT_LE(quality, 25) << "item " << item;
            }
            found.insert(found.end(), services.begin(), services.end());
        }
        std::sort(found.begin(), found.end());
        const std::vector<ServiceRecord> expected = Expected(row.Air);
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i], expected[i]) << Describe(found[i]) << " != " << Describe(expected[i]);
        EXPECT_GE(silent, 1);
        EXPECT_EQ(rig.LastError(), 0);
    }
}

TEST_F(DigitalService, TelevisionIsPreviewedAndRecordedWithTheChosenAudioStream)
{
    // "Havel TV" (position 1) for its picture; "Spree TV" (position 0) with its second audio stream.
    Rig.SelectService(1);
    StartPreview();
    ASSERT_NO_FATAL_FAILURE(Rig.RunFor(1200));
    ASSERT_TRUE(WaitFor([&] { return HasPicture(); }));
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
    const std::array<int, 3> expected = BandColour(1);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[c], expected[static_cast<std::size_t>(c)], 24) << "component " << c;
    FPlayer->Stop();
    FPreview->Stop();
    FTimeShift->Stop();
    FPlayer = nullptr;
    Rig.Device->StopPreview();

    Rig.SelectService(0, 1);
    StartRecord("Spree.mpg");
    ASSERT_NO_FATAL_FAILURE(Rig.RunFor(3000));
    StopAll();
    const Probe probe = ProbeFile(FRecordPath);
    ASSERT_EQ(probe.Exit, 0) << probe.Error;
    EXPECT_EQ(probe.Codecs, "mpeg2video\nmp2\n");
    ExpectDecodesWhole();
    // The PIDs the recording took: the video and the second audio stream.
    Rig.Ts->put_channelNum(0);
    Rig.Ts->put_channelAudioStreamIndex(1);
    LONG audio = 0;
    Rig.Ts->get_channelAudioPID(&audio);
    EXPECT_EQ(audio, broadcast::Air::Instance()->Info().Multiplexes[4].Services[0].AudioPids.at(1));
    EXPECT_EQ(Rig.LastError(), 0);
}

// A service selected while the tables do not name its streams yet (the wait for them after the
// tuning saw nothing of the stream, as with a tuner slow to deliver or a machine too busy to keep
// up): its preview shows the picture and its recording takes the picture and the audio stream
// asked for as soon as the tables come.
TEST_F(DigitalService, AServiceSelectedBeforeItsTablesCameIsShownAndRecordedOnceTheyCome)
{
    dshow::devices::BdaTunerFaults faults;
    faults.Stall = true;
    dshow::devices::SetBdaTunerFaults(DvbtPath, faults);
    // To the other multiplex and back: each wait gives up on the stream that does not come.
    for (const LONG item : {2, 0})
    {
        Rig.SelectItem(DTV_TYPE_DVBT, item);
        ASSERT_EQ(Rig.Apply(), S_OK);
    }
    ASSERT_NE(Rig.LogText().rfind("Not enough data"), std::string::npos);
    Rig.SelectService(0, 1);
    StartPreview();
    StartRecord("Late.mpg");
    ASSERT_NO_FATAL_FAILURE(Rig.RunFor(1000));
    EXPECT_FALSE(HasPicture());

    dshow::devices::ClearBdaTunerFaults();
    ASSERT_NO_FATAL_FAILURE(Rig.RunFor(3000));
    ASSERT_TRUE(WaitFor([&] { return HasPicture(); }));
    StopAll();
    const Probe probe = ProbeFile(FRecordPath);
    ASSERT_EQ(probe.Exit, 0) << probe.Error;
    EXPECT_EQ(probe.Codecs, "mpeg2video\nmp2\n");
    // The streams taken: the picture and the second audio stream.
    const broadcast::ServiceInfo& spree = broadcast::Air::Instance()->Info().Multiplexes[4].Services[0];
    char routed[96];
    std::snprintf(routed, sizeof routed, "Service 0: video PID %d and audio PID %d routed", spree.VideoPid,
                  spree.AudioPids.at(1));
    EXPECT_NE(Rig.LogText().find(routed), std::string::npos) << Rig.LogText();
    EXPECT_EQ(Rig.LastError(), 0);
}

TEST_F(DigitalService, RadioRecordsSoundOnlyAndTheScrambledServiceShowsNoPictureAndFailsToRecord)
{
    Rig.SelectService(3);
    StartRecord("Radio.mpg");
    ASSERT_NO_FATAL_FAILURE(Rig.RunFor(2000));
    StopAll();
    Probe probe = ProbeFile(FRecordPath);
    ASSERT_EQ(probe.Exit, 0) << probe.Error;
    EXPECT_EQ(probe.Codecs, "mp2\n");
    ExpectDecodesWhole();

    // The scrambled service: told, previewed without a picture; its recording fails in the saver.
    ASSERT_TRUE(Rig.InitTuner(DTV_TYPE_DVBT));
    Rig.SelectItem(DTV_TYPE_DVBT, 0);
    ASSERT_EQ(Rig.Apply(), S_OK);
    Rig.Ts->put_channelNum(2);
    VARIANT_BOOL scrambled = VARIANT_FALSE;
    Rig.Ts->get_channelScrambled(&scrambled);
    EXPECT_EQ(scrambled, VARIANT_TRUE);
    Rig.SelectService(2);
    StartPreview();
    StartRecord("Scrambled.mpg");
    ASSERT_NO_FATAL_FAILURE(Rig.RunFor(2000));
    EXPECT_FALSE(HasPicture());
    // Nothing in the service's packets can be written as video or sound: the saver reports it
    // rather than closing an empty file as a success. The server itself sees no error.
    StopAll(true);
    EXPECT_EQ(Rig.LastError(), 0);
    // No error loop: the server's log does not repeat an error line.
    EXPECT_EQ(Rig.LogText().find("Error"), std::string::npos);
}

TEST_F(DigitalService, TheGuideListsTheScheduleWithTimesTitlesAndDescriptions)
{
    Rig.SelectService(0);
    StartPreview();
    ASSERT_NO_FATAL_FAILURE(Rig.RunFor(3000));
    Rig.Ts->put_channelNum(0);
    VARIANT_BOOL enabled = VARIANT_FALSE;
    ASSERT_EQ(Rig.Ts->get_channelEPGEnabled(&enabled), S_OK);
    ASSERT_EQ(enabled, VARIANT_TRUE);
    LONG count = 0;
    Rig.Ts->get_channelEPGEventInfoCount(&count);
    ASSERT_GE(count, 4);
    const broadcast::ScheduleInfo* schedule = broadcast::Air::Instance()->FindSchedule("main");
    ASSERT_TRUE(schedule);
    ULONGLONG previousEnd = 0;
    for (LONG i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        Rig.Ts->put_channelEPGEventInfoNum(i);
        ULONGLONG start = 0;
        ULONG duration = 0;
        Rig.Ts->get_channelEPGEventInfoTime(&start);
        Rig.Ts->get_channelEPGEventInfoDuration(&duration);
        EXPECT_EQ(duration, static_cast<ULONG>(schedule->DurationMinutes) * 60000u);
        if (previousEnd)
        {
            EXPECT_EQ(start, previousEnd);
        }
        previousEnd = start + duration * 10000ull;
        const std::string title = Text([&](BSTR* t) { return Rig.Ts->get_channelEPGEventInfoCaption(t); });
        const std::string description = Text([&](BSTR* t) { return Rig.Ts->get_channelEPGEventInfoDescription(t); });
        const std::string language = Text([&](BSTR* t) { return Rig.Ts->get_channelEPGEventInfoLanguage(t); });
        bool listed = false;
        for (const auto& programme : schedule->Programmes)
            for (const broadcast::ProgrammeText& text : programme)
                if (text.Title == title && text.Language == language &&
                    (text.Description == description || text.ExtendedDescription == description))
                    listed = true;
        EXPECT_TRUE(listed) << language << ": " << title << " / " << description;
    }
    // The guide's times are local FILETIMEs of today's wall clock.
    FILETIME now{}, local{};
    GetSystemTimeAsFileTime(&now);
    FileTimeToLocalFileTime(&now, &local);
    Rig.Ts->put_channelEPGEventInfoNum(0);
    ULONGLONG first = 0;
    Rig.Ts->get_channelEPGEventInfoTime(&first);
    const ULONGLONG localNow = (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    EXPECT_LE(first, localNow);
    EXPECT_GT(first + 86400ull * 10000000ull, localNow);
    StopAll();
}

TEST_F(DigitalService, ATunerPulledOutWhileRecordingLeavesAPlayableFile)
{
    Rig.SelectService(0);
    StartRecord("Unplugged.mpg");
    ASSERT_NO_FATAL_FAILURE(Rig.RunFor(2000));
    ASSERT_TRUE(broadcast::DeviceSet::Instance().Unplug(DvbtPath));
    std::vector<BYTE> message(sizeof(DEV_BROADCAST_DEVICEINTERFACE) + std::strlen(DvbtPath) + 1, 0);
    auto* header = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE*>(message.data());
    header->dbcc_size = static_cast<DWORD>(message.size());
    header->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    header->dbcc_classguid = KSCATEGORY_BDA_NETWORK_TUNER;
    std::memcpy(header->dbcc_name, DvbtPath, std::strlen(DvbtPath) + 1);
    ULONG result = 0, action = 0, index = 99;
    ASSERT_EQ(Rig.Device->OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(message.data()), &result,
                                         &action, &index),
              S_OK);
    EXPECT_EQ(action, 2u);
    ULONG count = 0;
    Rig.Device->get_deviceCount(&count);
    EXPECT_EQ(count, 3u);
    // The tuner control stops the recording and the tuner of the removed device.
    StopAll();
    broadcast::DeviceSet::Instance().Plug(DvbtPath);
    const Probe probe = ProbeFile(FRecordPath);
    ASSERT_EQ(probe.Exit, 0) << probe.Error;
    EXPECT_EQ(probe.Codecs, "mpeg2video\nmp2\n");
    ExpectDecodesWhole();
}

TEST_F(DigitalService, TheWholeStreamIsWrittenAsTheTunerSentIt)
{
    std::mutex lock;
    std::string sent; // guarded by lock
    dshow::devices::SetBdaStreamTap(DvbtPath, [&](const std::vector<uint8_t>& bytes) {
        std::lock_guard guard(lock);
        sent.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    });
    EXPECT_EQ(Rig.Ts->SetCaptureChannels(nullptr, nullptr), S_OK);
    SAFEARRAY* channels = nullptr;
    SAFEARRAY* audio = nullptr;
    EXPECT_EQ(Rig.Ts->GetCaptureChannels(&channels, &audio), S_OK);
    EXPECT_FALSE(channels);
    EXPECT_FALSE(audio);
    ASSERT_EQ(Rig.Device->StartCapture(), S_OK);
    ASSERT_NO_FATAL_FAILURE(Rig.RunFor(2000));
    EXPECT_EQ(Rig.Device->StopCapture(), S_OK);
    dshow::devices::SetBdaStreamTap(DvbtPath, nullptr);
    const std::string written = ReadAll(Rig.Root.Path() + "/QEL_DTV.ts");
    std::lock_guard guard(lock);
    ASSERT_GT(written.size(), 1000000u);
    EXPECT_EQ(written.size(), sent.size());
    EXPECT_TRUE(written == sent);
    EXPECT_EQ(Rig.LastError(), 0);
}

TEST_F(DigitalService, StreamFaultsAreReportedAndRecordingGoesOn)
{
    // Damaged steps and lost packets: skipped, the recording goes on and plays.
    dshow::devices::BdaTunerFaults faults;
    faults.GarbageEvery = 5;
    faults.ContinuityErrors = true;
    dshow::devices::SetBdaTunerFaults(DvbtPath, faults);
    Rig.SelectService(0);
    StartRecord("Damaged.mpg");
    ASSERT_NO_FATAL_FAILURE(Rig.RunFor(3000));
    EXPECT_EQ(Rig.LastError(), 0);

    // Nothing arrives any more: after 21 empty waits of 2 seconds the last error is -3, and the
    // recording made so far is kept.
    faults = {};
    faults.Stall = true;
    dshow::devices::SetBdaTunerFaults(DvbtPath, faults);
    ASSERT_NO_FATAL_FAILURE(Rig.RunFor(44000));
    EXPECT_EQ(Rig.LastError(), -3);
    dshow::devices::ClearBdaTunerFaults();
    StopAll();
    const Probe probe = ProbeFile(FRecordPath);
    ASSERT_EQ(probe.Exit, 0) << probe.Error;
    EXPECT_EQ(probe.Codecs, "mpeg2video\nmp2\n");
    const auto decode = testing_support::RunTool(
        {"ffmpeg", "-v", "fatal", "-nostdin", "-i", FRecordPath, "-f", "null", "-"});
    EXPECT_EQ(decode.ExitCode, 0) << decode.Err;
}

TEST_F(DigitalService, AFailedWholeStreamWriteEndsTheCaptureWith2002AndClosesTheFile)
{
    // The whole-stream file lands on a full device.
    const std::string base = Rig.Root.Path() + "/full";
    ASSERT_EQ(symlink("/dev/full", (base + ".ts").c_str()), 0);
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR;
    name.bstrVal = com::StringToBstr(base);
    BSTR key = com::StringToBstr("DumpFileName");
    EXPECT_EQ(Rig.Device->SetAdditionalParam(key, name), S_OK);
    SysFreeString(key);
    VariantClear(&name);
    EXPECT_EQ(Rig.Ts->SetCaptureChannels(nullptr, nullptr), S_OK);
    ASSERT_EQ(Rig.Device->StartCapture(), S_OK);
    ASSERT_NO_FATAL_FAILURE(Rig.RunFor(1000));
    EXPECT_EQ(Rig.LastError(), 2002);
    // Capture is off; the graph stays built.
    ASSERT_TRUE(WaitFor([&] { return Rig.LogText().find("Capture stopped!") != std::string::npos; }));
    EXPECT_NE(Rig.LogText().find("Whole-stream write failed"), std::string::npos);
    EXPECT_EQ(Rig.Device->StopCapture(), S_OK);
    EXPECT_EQ(Rig.Device->StopDevice(), S_OK);
}
