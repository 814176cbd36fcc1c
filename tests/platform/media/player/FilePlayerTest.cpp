// The file player control plays an MPEG file made from the simulated analog tuner's test card:
// its length, seeking, its snapshot and its properties by dispatch id.
#include <gtest/gtest.h>

#include "broadcast/AnalogSource.h"
#include "broadcast/BroadcastDescription.h"
#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/core/MediaObjects.h"
#include "media/core/QELDurnak3.h"
#include "media/player/CTamrinPlayerCtrl.h"
#include "media/videofile/UncompressedEncoder.h"
#include "support/ScopedTestRoot.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace broadcast;

namespace
{
// 3 s of the test card with its sound, encoded to MPEG-2 in a program stream.
void WriteTestCardFile(const std::string& path)
{
    // The asserts in this helper end only the helper, not the test that called it; a test notices
    // a missing or broken file when it opens it.
    const BroadcastDescription description = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath());
    const auto air = std::make_shared<const Air>(description.Air());
    const DeviceInfo* device = nullptr;
    // This list must outlive source's set-up, as device points into it. With several matching
    // devices the last one is taken.
    const auto devices = description.Devices();
    for (const DeviceInfo& d : devices)
        if (d.Kind == DeviceKind::AnalogTuner && d.AnalogType == AnalogDeviceType::NOSTREAM_AUDIO_NORMAL)
            device = &d;
    ASSERT_TRUE(device);
    AnalogSource source(air, *device, std::chrono::system_clock::now());
    // Tunes to the first channel listed for the device's country; the others are not tried.
    for (const AnalogChannelInfo& ch : air->Info().AnalogChannels)
        if (ch.CountryCode == device->CountryCode)
        {
            source.SetFrequency(ch.CountryCode, ch.VideoFrequencyHz);
            break;
        }
    media::UncompressedEncoder encoder(path, media::EncoderSettings{});
    ASSERT_TRUE(encoder.Start());
    AnalogOutput out;
    // The loop runs on the stream's own clock, in microseconds, so it makes 3 s of material
    // without waiting 3 s.
    while (source.StreamTimeMicroseconds() < 3000000)
    {
        source.GenerateStep(out);
        // From units of 100 ns to milliseconds: 400000 becomes 40.0. Picture and sound of a step
        // get the same stamp, which keeps them together in the file.
        const double stamp = out.Timestamp100ns / 10000.0;
        auto frame = media::NewVideoFrame(source.Width(), source.Height(), QEL_CS_YUY2, 4, 3);
        BYTE* buffer = nullptr;
        frame->get_Buffer(&buffer);
        // Copied in one block without regard to the stride, so the new frame must lay out its rows
        // exactly as the source does.
        std::memcpy(buffer, out.Frame.data(), out.Frame.size());
        frame->set_TimeStamp(stamp);
        ASSERT_TRUE(encoder.Write(frame));
        // The length is wanted in bytes, and each 16-bit sample takes two.
        auto audio = media::NewAudioData(reinterpret_cast<const BYTE*>(out.Pcm.data()), out.Pcm.size() * 2, 48000, 2,
                                         16, stamp);
        ASSERT_TRUE(encoder.Write(audio));
    }
    encoder.Close();
}

// The caller reads lVal, dblVal or boolVal without a look at vt, so it must know the property's
// type.
VARIANT GetProperty(IDispatch* control, DISPID id)
{
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(control->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    return result;
}

// FKeep owns the control and FControl is only a way to reach it. Members go in reverse order, so
// the control is let go before the test root its files lie in.
class FilePlayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the control exists, because SDL reads the driver's name from the environment
        // when it starts audio. The dummy driver needs no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ComObject<CTamrinPlayerCtrl>::CreateInstance(&FControl);
        FKeep = FControl->GetUnknown();
    }

    // A file that can't be opened is no failed call: OpenFile still returns S_OK and says so
    // through ok.
    bool Open(const std::string& path)
    {
        BSTR name = com::StringToBstr(path);
        VARIANT_BOOL ok = VARIANT_FALSE;
        EXPECT_EQ(FControl->OpenFile(name, &ok), S_OK);
        SysFreeString(name);
        return ok != VARIANT_FALSE;
    }

    testing_support::ScopedTestRoot FRoot;
    ComObject<CTamrinPlayerCtrl>* FControl = nullptr;
    ComPtr<IUnknown> FKeep;
};
} // namespace

TEST_F(FilePlayer, OpensSeeksAndSnapsARecording)
{
    const std::string path = FRoot.Path() + "/card.mpg";
    WriteTestCardFile(path);
    ASSERT_TRUE(Open(path));

    // Opened: paused on the first picture, its size and length known.
    IDispatch* dispatch = FControl;
    // The play states seen in these tests are 0 for stopped, 1 for playing and 2 for paused.
    EXPECT_EQ(GetProperty(dispatch, DISPID_TAMRINPLAYER_PLAYSTATE).lVal, 2);
    EXPECT_EQ(GetProperty(dispatch, DISPID_TAMRINPLAYER_VIDEOWIDTH).lVal, 720);
    EXPECT_EQ(GetProperty(dispatch, DISPID_TAMRINPLAYER_VIDEOHEIGHT).lVal, 576);
    EXPECT_NEAR(GetProperty(dispatch, DISPID_TAMRINPLAYER_DURATION).dblVal, 3000.0, 500.0);
    EXPECT_LT(GetProperty(dispatch, DISPID_TAMRINPLAYER_POSITION).dblVal, 100.0);
    ComPtr<IUnknown> format;
    ASSERT_EQ(FControl->GetFileVideoFormat(&format), S_OK);
    ComPtr<IQELVideoFormat> videoFormat;
    ASSERT_EQ(format->QueryInterface(IID_PPV_ARGS(&videoFormat)), S_OK);
    LONG width = 0;
    videoFormat->get_Width(&width);
    EXPECT_EQ(width, 720);

    // Volume and mute through their dispatch ids.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 30;
    // A property put passes its value as a single argument named DISPID_PROPERTYPUT. put points at
    // value, so changing value below is enough to reuse it for the mute.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{&value, &named, 1, 1};
    EXPECT_EQ(dispatch->Invoke(DISPID_TAMRINPLAYER_AUDIOVOLUME, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr,
                               nullptr, nullptr),
              S_OK);
    EXPECT_EQ(GetProperty(dispatch, DISPID_TAMRINPLAYER_AUDIOVOLUME).lVal, 30);
    value.vt = VT_BOOL;
    value.boolVal = VARIANT_TRUE;
    EXPECT_EQ(dispatch->Invoke(DISPID_TAMRINPLAYER_AUDIOMUTE, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr,
                               nullptr),
              S_OK);
    EXPECT_EQ(GetProperty(dispatch, DISPID_TAMRINPLAYER_AUDIOMUTE).boolVal, VARIANT_TRUE);

    // The middle of the file, then the snapshot of the picture there.
    ASSERT_EQ(FControl->Seek(1500.0), S_OK);
    // The tolerance of 40 ms is the length of one picture at 25 a second.
    EXPECT_NEAR(GetProperty(dispatch, DISPID_TAMRINPLAYER_POSITION).dblVal, 1500.0, 40.0);
    EXPECT_EQ(GetProperty(dispatch, DISPID_TAMRINPLAYER_PLAYSTATE).lVal, 2);
    // A snapshot takes two steps: SnapShot captures the picture, then GetAdditionalParam hands it
    // out under the key "GetSnapShot".
    ASSERT_EQ(FControl->SnapShot(0, nullptr), S_OK);
    VARIANT snapshot;
    VariantInit(&snapshot);
    snapshot.vt = VT_UNKNOWN;
    BSTR key = com::StringToBstr("GetSnapShot");
    ASSERT_EQ(FControl->GetAdditionalParam(key, &snapshot), S_OK);
    SysFreeString(key);
    ComPtr<IQELUncompressedVideoFrame> frame;
    ASSERT_EQ(snapshot.punkVal->QueryInterface(IID_PPV_ARGS(&frame)), S_OK);
    // frame has its own reference by now, so the variant can give up the one it holds; the pixels
    // stay valid as long as frame does.
    VariantClear(&snapshot);
    LONG stride = 0, height = 0;
    frame->get_Width(&width);
    frame->get_Height(&height);
    frame->get_Stride(0, &stride);
    BYTE* pixels = nullptr;
    frame->get_Buffer(&pixels);
    // The yellow (second) and blue (seventh) 75 % bars, below the sweeping bar.
    const BYTE* yellow = pixels + (height * 7 / 12) * stride + (3 * width / 16) * 4;
    // Eight bars share the width, so odd sixteenths are bar centres: of 720 pixels, 3/16 is 135,
    // in the second bar (90 to 179), and 13/16 is 585, in the seventh (540 to 629). Row 7/12 of
    // 576 is 336. A pixel takes four bytes.
    const BYTE* blue = pixels + (height * 7 / 12) * stride + (13 * width / 16) * 4;
    // 75 % of 255 is 191. Bytes run blue, green, red, and the margin of 40 allows for what
    // encoding and colour conversion change.
    EXPECT_NEAR(yellow[2], 191, 40);
    EXPECT_NEAR(yellow[1], 191, 40);
    EXPECT_NEAR(yellow[0], 0, 40);
    EXPECT_NEAR(blue[2], 0, 40);
    EXPECT_NEAR(blue[1], 0, 40);
    EXPECT_NEAR(blue[0], 191, 40);

    // Played from there to the end: it stops by itself, and seeking back to 0 rests on the start.
    ASSERT_EQ(FControl->Play(), S_OK);
    EXPECT_EQ(GetProperty(dispatch, DISPID_TAMRINPLAYER_PLAYSTATE).lVal, 1);
    LONG state = 1;
    // About 1.5 s are left to play; 400 rounds of 10 ms allow at least 4 s, so a player that never
    // stops fails the test instead of hanging it.
    for (int i = 0; i < 400 && state != 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        FControl->get_PlayState(&state);
    }
    EXPECT_EQ(state, 0);
    double position = 0.0;
    FControl->get_Position(&position);
    // Stopping at the end leaves the position there rather than rewinding it.
    EXPECT_GT(position, 2500.0);
    ASSERT_EQ(FControl->Seek(0.0), S_OK);
    FControl->get_Position(&position);
    EXPECT_LT(position, 100.0);

    EXPECT_EQ(FControl->CloseFile(), S_OK);
    key = com::StringToBstr("GetSnapShot");
    // The same key gave a picture before CloseFile, so this shows that closing drops it. snapshot
    // was cleared above and can be passed again.
    EXPECT_EQ(FControl->GetAdditionalParam(key, &snapshot), E_FAIL); // no file, no picture
    SysFreeString(key);
    EXPECT_EQ(GetProperty(dispatch, DISPID_TAMRINPLAYER_DURATION).dblVal, 0.0);
}

TEST_F(FilePlayer, FileWithoutPicturesDoesNotOpen)
{
    // Two ways to fail: a file that exists but holds no video, and one that doesn't exist. Neither
    // may leave the control in a state where Play works.
    const std::string path = FRoot.Path() + "/notes.txt";
    std::FILE* text = std::fopen(path.c_str(), "w");
    std::fputs("no pictures here", text);
    std::fclose(text);
    EXPECT_FALSE(Open(path));
    EXPECT_FALSE(Open(FRoot.Path() + "/missing.mpg"));
    // -1 is no play state, so the 0 below must come from the control.
    LONG state = -1;
    FControl->get_PlayState(&state);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(FControl->Play(), E_UNEXPECTED);
}
