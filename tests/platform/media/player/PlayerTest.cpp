// The player core reads a buffer fed by a simulated analog tuner: its snapshot and its painting
// show the test card's colour bars where they are on the card, and a stopped player keeps its
// picture for a time shift of its source only; a live stream it fell behind on goes on cleanly
// from its newest picture group.
#include <gtest/gtest.h>

#include "broadcast/AnalogSource.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/ChannelPlan.h"
#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "display/Display.h"
#include "gdi/Bitmap.h"
#include "gdi/DeviceContext.h"
#include "gdi/GdiObject.h"
#include "gdi/Shapes.h"
#include "media/buffer/CPelliq.h"
#include "media/core/MediaObjects.h"
#include "media/player/CKessarCore.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "support/ScopedTestRoot.h"
#include "support/WithheldDeadline.h"
#include "win/FakeClock.h"
#include "win/Painting.h"
#include "win/WindowClass.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

using namespace broadcast;

namespace
{
struct Rgb
{
    int R, G, B;
};

// 75 % bars of the card, left to right; they fill the top two thirds of the picture.
constexpr Rgb Bars[8] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                         {191, 0, 191},   {191, 0, 0},   {0, 0, 191},   {0, 0, 0}};

void ExpectColour(Rgb actual, Rgb expected, const char* where)
{
    EXPECT_NEAR(actual.R, expected.R, 40) << where;
    EXPECT_NEAR(actual.G, expected.G, 40) << where;
    EXPECT_NEAR(actual.B, expected.B, 40) << where;
}

// Feeds 2 s of the first channel of an analog device of the given type into the buffer.
void FeedAnalog(AnalogDeviceType type, CPelliq* buffer)
{
    const BroadcastDescription description = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath());
    static const auto air = std::make_shared<const Air>(description.Air());
    const DeviceInfo* device = nullptr;
    const auto devices = description.Devices();
    for (const DeviceInfo& d : devices)
        if (d.Kind == DeviceKind::AnalogTuner && d.AnalogType == type)
            device = &d;
    ASSERT_TRUE(device);
    AnalogSource source(air, *device, std::chrono::system_clock::now());
    for (const AnalogChannelInfo& ch : air->Info().AnalogChannels)
        if (ch.CountryCode == device->CountryCode)
        {
            source.SetFrequency(ch.CountryCode, ch.VideoFrequencyHz);
            break;
        }
    AnalogOutput out;
    while (source.StreamTimeMicroseconds() < 2000000)
    {
        source.GenerateStep(out);
        const double stamp = out.Timestamp100ns / 10000.0;
        if (type == AnalogDeviceType::MPEG2_PS)
        {
            if (!out.Stream.empty())
                buffer->SendData(media::NewMediaData(out.Stream.data(), out.Stream.size(), stamp));
            continue;
        }
        if (out.Frame.empty())
            continue;
        auto frame = media::NewVideoFrame(source.Width(), source.Height(), QEL_CS_YUY2, 4, 3);
        BYTE* data = nullptr;
        frame->get_Buffer(&data);
        std::memcpy(data, out.Frame.data(), out.Frame.size());
        frame->set_TimeStamp(stamp);
        buffer->SendData(frame);
    }
}

class PlayerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ComObject<CPelliq>::CreateInstance(&FBuffer);
        FKeep[0] = FBuffer->GetUnknown();
        ComObject<CKessarCore>::CreateInstance(&FPlayer);
        FKeep[1] = FPlayer->GetUnknown();
    }

    // Waits (real time: 5 s and the time the machine withheld) until the player has a picture.
    bool WaitForPicture()
    {
        for (testing_support::WithheldDeadline limit(std::chrono::seconds(5)); !limit.Passed();)
        {
            LONG has = 0;
            FPlayer->HasVideoFrame(&has);
            if (has)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The buffer's time-shift object.
    ComPtr<IUnknown> TimeShiftObject()
    {
        VARIANT value;
        VariantInit(&value);
        BSTR name = com::StringToBstr("GetUVideoTimeShift");
        ComPtr<IUnknown> object;
        if (FBuffer->GetAdditionalParam(name, &value) == S_OK && value.vt == VT_UNKNOWN)
            object = value.punkVal;
        SysFreeString(name);
        VariantClear(&value);
        return object;
    }

    // The program-stream card's stream of channel 5 into the buffer up to Ms of it, BeforeStep
    // called before each picture's time of it (for a test's clock).
    void FeedProgramStreamCard(std::int64_t Ms, const std::function<void(const AnalogSource&)>& BeforeStep)
    {
        const BroadcastDescription description = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath());
        const auto air = std::make_shared<const Air>(description.Air());
        const auto devices = description.Devices();
        const auto card = std::find_if(devices.begin(), devices.end(),
                                       [](const DeviceInfo& d) { return d.AnalogType == AnalogDeviceType::MPEG2_PS; });
        ASSERT_NE(card, devices.end());
        AnalogSource source(air, *card, std::chrono::system_clock::now());
        source.SetFrequency(49, ChannelPlan::VideoFrequencyHz(49, 5));
        AnalogOutput out;
        while (source.StreamTimeMicroseconds() < Ms * 1000)
        {
            BeforeStep(source);
            source.GenerateStep(out);
            if (!out.Stream.empty())
                FBuffer->SendData(
                    media::NewMediaData(out.Stream.data(), out.Stream.size(), out.Timestamp100ns / 10000.0));
        }
    }

    ComObject<CPelliq>* FBuffer = nullptr;
    ComObject<CKessarCore>* FPlayer = nullptr;
    ComPtr<IUnknown> FKeep[2];
};

class PlayerTest : public PlayerFixture, public ::testing::WithParamInterface<AnalogDeviceType>
{};
} // namespace

TEST_P(PlayerTest, SnapshotAndPaintingShowTheTestCard)
{
    const bool stream = GetParam() == AnalogDeviceType::MPEG2_PS;
    FBuffer->put_streamType(stream ? QEL_STREAM_PROGRAM : QEL_STREAM_ELEMENTARY);
    VARIANT_BOOL ok = VARIANT_FALSE;
    FBuffer->Start(&ok);
    ASSERT_EQ(FPlayer->SetAudioFormat(44100, 2, 16, 3), S_OK);
    ASSERT_EQ(FPlayer->set_VideoSource(static_cast<IQELVideoSource*>(FBuffer)), S_OK);
    ASSERT_EQ(FPlayer->Play(0), S_OK);
    FeedAnalog(GetParam(), FBuffer);
    ASSERT_TRUE(WaitForPicture());

    VARIANT value;
    VariantInit(&value);
    value.vt = VT_UNKNOWN;
    BSTR key = com::StringToBstr("GetSnapShot");
    ASSERT_EQ(FPlayer->GetAdditionalParam(key, &value), S_OK);
    SysFreeString(key);
    ASSERT_EQ(value.vt, VT_UNKNOWN);
    ComPtr<IQELUncompressedVideoFrame> frame;
    ASSERT_EQ(value.punkVal->QueryInterface(IID_PPV_ARGS(&frame)), S_OK);
    VariantClear(&value);
    LONG width = 0, height = 0, space = 0, stride = 0;
    frame->get_Width(&width);
    frame->get_Height(&height);
    frame->get_ColorSpace(&space);
    frame->get_Stride(0, &stride);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 576);
    EXPECT_EQ(space, QEL_CS_BGRA);
    BYTE* pixels = nullptr;
    frame->get_Buffer(&pixels);
    // Below the sweeping bar (top sixth to half) and above the caption (last third).
    const int row = height * 7 / 12;
    for (int bar : {1, 2, 5, 6})
    {
        const BYTE* p = pixels + row * stride + ((2 * bar + 1) * width / 16) * 4;
        ExpectColour({p[2], p[1], p[0]}, Bars[bar], "snapshot");
    }

    // Painted into a 400 x 400 area: 400 x 300 of 4:3 picture, centred between black bands.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 400, 400);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ASSERT_EQ(FPlayer->OnPaint(dc), S_OK);
    const COLORREF top = GetPixel(dc, 200, 20);
    EXPECT_EQ(top & 0xFFFFFF, 0u);
    const COLORREF bottom = GetPixel(dc, 200, 380);
    EXPECT_EQ(bottom & 0xFFFFFF, 0u);
    for (int bar : {1, 6})
    {
        const COLORREF c = GetPixel(dc, (2 * bar + 1) * 400 / 16, 50 + 300 * 7 / 12);
        ExpectColour(
            {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)},
            Bars[bar], "painted");
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    EXPECT_EQ(FPlayer->Pause(0), S_OK);
    LONG has = 0;
    FPlayer->HasVideoFrame(&has);
    EXPECT_EQ(has, 1); // a paused player keeps its picture
    EXPECT_EQ(FPlayer->Stop(), S_OK);
    FPlayer->HasVideoFrame(&has);
    EXPECT_EQ(has, 1); // and so does a stopped one
    FBuffer->Stop();
}

INSTANTIATE_TEST_SUITE_P(Sources, PlayerTest,
                         ::testing::Values(AnalogDeviceType::MPEG2_PS, AnalogDeviceType::NOSTREAM_AUDIO_NORMAL));

namespace
{
IKessarCore* GPaintingPlayer = nullptr;

// The tuner control's way of painting: the player draws when it has a picture, else black.
LRESULT PlayerWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    LONG has = 0;
    if (GPaintingPlayer)
        GPaintingPlayer->HasVideoFrame(&has);
    if (has)
        GPaintingPlayer->OnPaint(dc);
    else
    {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(hwnd, &ps);
    return 0;
}
} // namespace

// A wide window: the 4:3 picture is centred between black bands left and right; a stopped player
// keeps it there until another stream is set.
TEST_F(PlayerFixture, DrawsIntoItsOutputWindow)
{
    display::UseHeadless();
    WNDCLASSEX cls;
    cls.lpfnWndProc = &PlayerWindowProc;
    cls.lpszClassName = "PlayerTestWindow";
    RegisterClassEx(&cls);
    HWND window = CreateWindowEx(0, "PlayerTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 300, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(window);
    GPaintingPlayer = FPlayer;
    FPlayer->set_OutputWindow(window);
    FBuffer->put_streamType(QEL_STREAM_ELEMENTARY);
    VARIANT_BOOL ok = VARIANT_FALSE;
    FBuffer->Start(&ok);
    FPlayer->set_VideoSource(static_cast<IQELVideoSource*>(FBuffer));
    ASSERT_EQ(FPlayer->Play(0), S_OK);
    FeedAnalog(AnalogDeviceType::NOSTREAM_AUDIO_NORMAL, FBuffer);
    ASSERT_TRUE(WaitForPicture());
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    // 400 x 300 of picture from x = 120.
    std::uint32_t rgb = 0;
    ASSERT_TRUE(display::WindowPixel(window, 60, 150, rgb));
    EXPECT_EQ(rgb, 0u);
    ASSERT_TRUE(display::WindowPixel(window, 600, 150, rgb));
    EXPECT_EQ(rgb, 0u);
    const auto expectBars = [&](const char* where) {
        for (int bar : {1, 6})
        {
            ASSERT_TRUE(display::WindowPixel(window, 120 + (2 * bar + 1) * 400 / 16, 300 * 7 / 12, rgb));
            ExpectColour(
                {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)},
                Bars[bar], where);
        }
    };
    expectBars("window");
    // Stopped, it keeps its last picture on the window (a preview stopped and started again, for
    // the time shift or back to live, shows no black meanwhile).
    FPlayer->Stop();
    InvalidateRect(window, nullptr, FALSE);
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    expectBars("stopped");
    // Another stream (a channel change) drops that picture, and the window goes black at once:
    // before the new source brings a picture, and when it brings none (a service without its key).
    ComObject<CPelliq>* other = nullptr;
    ComObject<CPelliq>::CreateInstance(&other);
    ComPtr<IUnknown> keepOther(other->GetUnknown());
    ASSERT_EQ(FPlayer->set_VideoSource(static_cast<IQELVideoSource*>(other)), S_OK);
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    for (int bar : {1, 6})
    {
        ASSERT_TRUE(display::WindowPixel(window, 120 + (2 * bar + 1) * 400 / 16, 300 * 7 / 12, rgb));
        EXPECT_EQ(rgb, 0u) << "bar " << bar;
    }
    FBuffer->Stop();
    GPaintingPlayer = nullptr;
    DestroyWindow(window);
    display::Stop();
}

namespace
{
// A number the buffer answers by name ("DroppedCount", "QueuedBytes").
unsigned long long BufferCount(CPelliq* buffer, const char* name)
{
    VARIANT value;
    VariantInit(&value);
    BSTR key = com::StringToBstr(name);
    buffer->GetAdditionalParam(key, &value);
    SysFreeString(key);
    return value.vt == VT_UI8 ? value.ullVal : 0;
}
} // namespace

// A live program stream the player fell behind on (paused here; a slow start or a stall does the
// same): it goes on from the newest picture group, decoding afresh there, and FFmpeg has nothing to
// say. (Decoding on through the gap took the rest of a picture for the start of the next and the
// rest of a sound frame for a whole one: "slice mismatch", "concealing ... errors in P frame",
// "Header missing" on standard error, and a damaged picture on the screen.)
TEST_F(PlayerFixture, GoesOnCleanlyFromTheNewestPictureGroupOfALiveStreamItFellBehindOn)
{
    WinKernel::FakeClock clock;
    FBuffer->put_streamType(QEL_STREAM_PROGRAM);
    VARIANT_BOOL ok = VARIANT_FALSE;
    FBuffer->Start(&ok);
    ASSERT_EQ(FPlayer->SetAudioFormat(44100, 2, 16, 3), S_OK);
    ASSERT_EQ(FPlayer->set_VideoSource(static_cast<IQELVideoSource*>(FBuffer)), S_OK);
    ASSERT_EQ(FPlayer->Play(0), S_OK);
    ASSERT_EQ(FPlayer->Pause(0), S_OK);

    // 3 s of stream arrive while the player waits, the last second 2 s after the rest.
    ASSERT_NO_FATAL_FAILURE(FeedProgramStreamCard(3000, [&](const AnalogSource& source) {
        if (source.Frames() == 50)
            clock.Advance(2000);
    }));

    testing::internal::CaptureStderr();
    ASSERT_EQ(FPlayer->Play(0), S_OK);
    // Everything left after the skip is read (the player holds at most a picture more).
    for (int i = 0; i < 1000 && BufferCount(FBuffer, "QueuedBytes") > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool picture = WaitForPicture();
    FPlayer->Stop();
    FBuffer->Stop();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(picture);
    EXPECT_GT(BufferCount(FBuffer, "DroppedCount"), 25u); // the first 1.5 s at least
    EXPECT_EQ(BufferCount(FBuffer, "QueuedBytes"), 0u);
    EXPECT_EQ(told, "");
}

// Paused in a time shift and sent to a place in the middle of a picture group, as a click on the
// position bar sends it (the source's seek, then ShowNextPicture), the player shows the picture
// of that place, not the group's first, and reads no further: the place stays the source's time
// and the picture stays while the clock goes on.
TEST_F(PlayerFixture, APausedSeekShowsThePictureOfThePlaceAndReadsNoFurther)
{
    WinKernel::FakeClock clock;
    testing_support::ScopedTestRoot root;
    FBuffer->put_streamType(QEL_STREAM_PROGRAM);
    VARIANT_BOOL ok = VARIANT_FALSE;
    FBuffer->Start(&ok);
    const ComPtr<IUnknown> object = TimeShiftObject();
    ComPtr<IUVideoTimeShift> timeShift;
    ComPtr<IQELVideoSource> shifted;
    ASSERT_TRUE(object && SUCCEEDED(object.As(timeShift)) && SUCCEEDED(object.As(shifted)));
    BSTR folder = com::StringToBstr(root.Path() + "/TimeShift");
    timeShift->set_DumpDirectory(folder);
    SysFreeString(folder);
    timeShift->set_StreamType(QEL_STREAM_PROGRAM);
    ASSERT_EQ(timeShift->Start(&ok), S_OK);
    timeShift->SetPlayForPlayer();
    ASSERT_EQ(FPlayer->SetAudioFormat(44100, 2, 16, 3), S_OK);
    ASSERT_EQ(FPlayer->set_VideoSource(shifted.Get()), S_OK);
    ASSERT_EQ(FPlayer->Play(0), S_OK);
    ASSERT_EQ(FPlayer->Pause(0), S_OK);

    // 3 s of the program-stream card are recorded, each picture a picture's time of the clock
    // after the one before.
    ASSERT_NO_FATAL_FAILURE(FeedProgramStreamCard(3000, [&](const AnalogSource&) { clock.Advance(40); }));

    const auto Shown = [&] {
        double ms = 0;
        FPlayer->get_PlayTime(&ms);
        return ms;
    };
    const auto Place = [&] {
        double ms = 0;
        shifted->get_videoCurrentTime(&ms);
        return ms;
    };
    // What the program does for a click on the bar; the picture shown once it changed.
    const auto ShowPlace = [&](double Ms) {
        const double Before = Shown();
        FPlayer->LockVideoSource();
        shifted->Seek(Ms);
        FPlayer->ShowNextPicture();
        FPlayer->UnlockVideoSource();
        for (testing_support::WithheldDeadline limit(std::chrono::seconds(5)); Shown() == Before && !limit.Passed();)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Shown();
    };
    ComPtr<IQELPacedSource> paced;
    ASSERT_EQ(shifted.As(paced), S_OK);
    const double First = ShowPlace(960);
    const double Later = ShowPlace(1160);
    double sought = 0;
    ASSERT_EQ(paced->get_SoughtPicture(&sought), S_OK);
    EXPECT_EQ(Later, sought) << "the picture of the place, not the first of its group";
    EXPECT_GT(Later, First);
    EXPECT_EQ(Place(), 1160);
    clock.Advance(2000);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Place(), 1160) << "the paused player read on";
    EXPECT_EQ(Shown(), Later);
    FPlayer->Stop();
    timeShift->Stop();
    FBuffer->Stop();
}

// The picture a stopped player keeps goes on showing only for a time shift of the source it
// played (a pause); the same live source started again or another one (a channel change) starts
// black, whatever that stream brings or does not bring.
TEST_F(PlayerFixture, KeepsItsStoppedPictureForATimeShiftOfItsSourceOnly)
{
    ComObject<CPelliq>* other = nullptr;
    ComObject<CPelliq>::CreateInstance(&other);
    ComPtr<IUnknown> keepOther(other->GetUnknown());
    const ComPtr<IUnknown> object = TimeShiftObject();
    ComPtr<IQELVideoSource> timeShift;
    ASSERT_TRUE(object && SUCCEEDED(object.As(timeShift)));

    struct Row
    {
        const char* Next;
        IQELVideoSource* Source;
        bool Kept;
    };
    const Row rows[] = {{"its time shift", timeShift.Get(), true},
                        {"the same live source", static_cast<IQELVideoSource*>(FBuffer), false},
                        {"another live source", static_cast<IQELVideoSource*>(other), false}};
    FBuffer->put_streamType(QEL_STREAM_PROGRAM);
    ASSERT_EQ(FPlayer->SetAudioFormat(44100, 2, 16, 3), S_OK);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Next);
        VARIANT_BOOL ok = VARIANT_FALSE;
        FBuffer->Start(&ok);
        ASSERT_EQ(FPlayer->set_VideoSource(static_cast<IQELVideoSource*>(FBuffer)), S_OK);
        ASSERT_EQ(FPlayer->Play(0), S_OK);
        FeedAnalog(AnalogDeviceType::MPEG2_PS, FBuffer);
        ASSERT_TRUE(WaitForPicture());
        ASSERT_EQ(FPlayer->Stop(), S_OK);
        FBuffer->Stop();
        LONG has = 0;
        FPlayer->HasVideoFrame(&has);
        EXPECT_EQ(has, 1); // kept until the next source is known
        ASSERT_EQ(FPlayer->set_VideoSource(row.Source), S_OK);
        FPlayer->HasVideoFrame(&has);
        EXPECT_EQ(has, row.Kept ? 1 : 0);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 160, 120);
        HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_EQ(FPlayer->OnPaint(dc), row.Kept ? S_OK : S_FALSE);
        if (!row.Kept)
        {
            EXPECT_EQ(GetPixel(dc, 160 * 5 / 16, 60) & 0xFFFFFF, 0u); // black where the cyan bar was
        }
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

TEST(PlayerCore, ModelValuesAndMissingSource)
{
    ComObject<CKessarCore>* player = nullptr;
    ComObject<CKessarCore>::CreateInstance(&player);
    ComPtr<IUnknown> keep(player->GetUnknown());
    EXPECT_EQ(player->Play(0), E_UNEXPECTED); // nothing to play
    LONG value = -1;
    player->get_AudioMute(&value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(player->put_AudioMute(1), S_OK);
    player->get_AudioMute(&value);
    EXPECT_EQ(value, 1);
    player->get_AudioVolume(&value);
    EXPECT_EQ(value, 65535);
    EXPECT_EQ(player->put_AudioVolume(65536), E_INVALIDARG);
    EXPECT_EQ(player->put_AudioVolume(40000), S_OK);
    player->get_AudioVolume(&value);
    EXPECT_EQ(value, 40000);
    ComPtr<IUnknown> source;
    EXPECT_EQ(player->get_VideoSource(&source), S_OK);
    EXPECT_EQ(source, nullptr);
    VARIANT snapshot;
    VariantInit(&snapshot);
    BSTR key = com::StringToBstr("GetSnapShot");
    EXPECT_EQ(player->GetAdditionalParam(key, &snapshot), E_FAIL); // no picture yet
    SysFreeString(key);
    EXPECT_EQ(player->LockVideoSource(), S_OK);
    EXPECT_EQ(player->UnlockVideoSource(), S_OK);
}
