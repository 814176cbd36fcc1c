// The output-format choice of an analog tuner over scripted format lists: program stream before
// transport stream before elementary video; the largest picture wider than high among elementary
// formats, a tie going to a colour space lower than the first format's.
#include "tuner/OutputFormatChoice.h"
#include "StubDevice.h"
#include "com/Apartment.h"
#include "com/ComObject.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/MediaType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace output_format_choice_test
{
using dshow::MediaType;

// A bare device for the choice alone: it offers just the device interface and takes its script
// from the caller, so each row can have its own instead of the shared analog or digital one.
class ChoiceDevice : public ComObjectRoot, public tuner_stubs::StubDevice
{
public:
    using Interfaces = InterfaceList<IQELVantorDevice>;
    explicit ChoiceDevice(tuner_stubs::StubScript& script) : StubDevice(script) {}
};

// Builds an uncompressed video format with 40 ms per frame (400000 units of 100 ns). The
// compression and bit count in the header stay zero, so the subtype is the one thing that tells
// the colour space.
MediaType Elementary(const GUID& subtype, LONG width, LONG height)
{
    VIDEOINFOHEADER vih{};
    vih.AvgTimePerFrame = 400000;
    vih.bmiHeader.biWidth = width;
    vih.bmiHeader.biHeight = height;
    return MediaType(MEDIATYPE_Video, subtype, FORMAT_VideoInfo, &vih, sizeof vih);
}

MediaType Yuy2(LONG width, LONG height)
{
    return Elementary(MEDIASUBTYPE_YUY2, width, height);
}
// A stream format carries no format block and so no picture size; it can be ranked by its subtype
// only.
MediaType Stream(const GUID& subtype)
{
    return MediaType(MEDIATYPE_Stream, subtype, FORMAT_None, nullptr, 0);
}
MediaType Transport()
{
    return Stream(MEDIASUBTYPE_MPEG2_TRANSPORT);
}
MediaType Program()
{
    return Stream(MEDIASUBTYPE_MPEG2_PROGRAM);
}
MediaType Dv()
{
    DVINFO dv{};
    return MediaType(MEDIATYPE_Interleaved, MEDIASUBTYPE_dvsd, FORMAT_DvInfo, &dv, sizeof dv);
}

TEST(OutputFormatChoice, ScriptedFormatLists)
{
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    struct Case
    {
        const char* What;
        std::vector<MediaType> Formats;
        ULONG Chosen;
    };
    // Chosen is the zero-based index into Formats. In the third row 480 x 576 has 276480 pixels
    // against 76800 for 320 x 240, so it loses by its shape and not its size. In the row with
    // three elementary formats, YV12 ties with the best one, YUY2, but is not lower than the first
    // format, I420, so index 1 stays.
    const std::vector<Case> cases = {
        {"a transport stream beats elementary video", {Yuy2(640, 480), Yuy2(720, 576), Transport()}, 2},
        {"the larger elementary picture", {Yuy2(320, 240), Yuy2(720, 576)}, 1},
        {"a picture higher than wide never wins", {Yuy2(320, 240), Elementary(MEDIASUBTYPE_YUY2, 480, 576)}, 0},
        {"a program stream beats a transport stream", {Transport(), Program(), Transport()}, 1},
        {"a program stream first is taken at once", {Program(), Transport()}, 0},
        {"the first transport stream", {Yuy2(720, 576), Transport(), Transport()}, 1},
        {"DV is skipped", {Dv(), Yuy2(320, 240)}, 1},
        {"a tie goes to the lower colour space", {Yuy2(720, 576), Elementary(MEDIASUBTYPE_I420, 720, 576)}, 1},
        {"a tie with a higher colour space keeps the first",
         {Elementary(MEDIASUBTYPE_I420, 720, 576), Yuy2(720, 576)},
         0},
        {"the tie compares with the first format's colour space, not the best one's",
         {Elementary(MEDIASUBTYPE_I420, 320, 240), Yuy2(720, 576), Elementary(MEDIASUBTYPE_YV12, 720, 576)},
         1},
        {"a bottom-up first format compares without bit 31",
         {Elementary(MEDIASUBTYPE_RGB24, 720, 576), Yuy2(720, 576)},
         1},
    };
    for (const Case& c : cases)
    {
        // Declared before the device so that it is destroyed after it; the device works on this
        // script by reference.
        tuner_stubs::StubScript script;
        // The loop variable must be a reference: the script stores addresses, and those of a copy
        // would dangle after each pass.
        for (const MediaType& format : c.Formats)
            script.Formats.push_back(&format.Get());
        ComPtr<IQELVantorDevice> device;
        ASSERT_EQ(ComObject<ChoiceDevice>::CreateInstance(IID_PPV_ARGS(&device), script), S_OK);
        // No row has an index 99, so the check on OutputNum also proves that a chosen index 0 was
        // really put to the device.
        script.OutputNum = 99;
        MTConverter converter;
        EXPECT_EQ(tuner::ChooseOutputFormat(device.Get(), converter), c.Chosen) << c.What;
        EXPECT_EQ(script.OutputNum, c.Chosen) << c.What;
    }

    // Without formats nothing is put.
    tuner_stubs::StubScript empty;
    ComPtr<IQELVantorDevice> device;
    ASSERT_EQ(ComObject<ChoiceDevice>::CreateInstance(IID_PPV_ARGS(&device), empty), S_OK);
    empty.OutputNum = 5;
    MTConverter converter;
    // The result 0 looks the same as a choice of the first format; only the untouched 5 in
    // OutputNum shows that nothing was put.
    EXPECT_EQ(tuner::ChooseOutputFormat(device.Get(), converter), 0u);
    EXPECT_EQ(empty.OutputNum, 5u);
    // Released by hand, because the smart pointer would otherwise let go of the object at the end
    // of the scope, after CoUninitialize.
    device = nullptr;
    CoUninitialize();
}
} // namespace output_format_choice_test
