// Device states of the analog engine on the simulated cards: the transition table, a graph that
// does not run or whose build breaks off, a card without its sound device, pending settings
// applied during preview and capture, the video-standard fallbacks with a refusing decoder, and a
// stalled stream on the test clock.
#include "AnalogTestSupport.h"

#include "analog/IVantorATV.h"
#include "com/Bstr.h"
#include "common/QELVantorDevice.h"
#include "dshow/devices/CardFaults.h"

using namespace analog_test;

namespace
{
constexpr ULONG Init = DEVICE_STATE_INITIALIZED;
constexpr ULONG Preview = DEVICE_STATE_PREVIEW;
constexpr ULONG Capture = DEVICE_STATE_CAPTURE;

class DeviceStates : public AnalogTest
{
protected:
    CATVTunerDevice& EngineOn(const Card& card)
    {
        CATVTunerDevice& engine = DetectedEngine();
        const int position = Position(card);
        EXPECT_GE(position, 0);
        EXPECT_EQ(engine.SelectVideoDevice(static_cast<ULONG>(position)), S_OK);
        return engine;
    }
    LONG Error()
    {
        LONG number = 0;
        std::string text;
        FEngine->LastError(number, text);
        return number;
    }
    void Faults(const Card& card, bool refuseFormat, bool refuseProperty, bool stall = false, bool failRun = false)
    {
        dshow::devices::CardFaults faults;
        faults.RefuseTVFormat = refuseFormat;
        faults.RefuseStandardProperty = refuseProperty;
        faults.Stall = stall;
        faults.FailRun = failRun;
        dshow::devices::SetCardFaults(DevicePath(card.FriendlyName), faults);
    }
    // Advances the test clock by one wait of the capture thread until the condition holds.
    bool AdvanceUntil(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 200; ++i)
        {
            FClock.Advance(2000);
            if (WaitFor(condition, std::chrono::milliseconds(300)))
                return true;
        }
        return false;
    }
};

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
} // namespace

TEST_F(DeviceStates, TransitionsBuildRunStopAndTearDownAsTheTableSays)
{
    CATVTunerDevice& engine = EngineOn(TsCard);
    struct Step
    {
        ULONG To;
        std::vector<std::string> Texts; // in this order
        std::vector<std::string> Absent;
        bool Thread;
    };
    const std::string run = "\r\nIMediaControl->Run()...\r\n", stop = "IMediaControl->Stop()...\r\n";
    const Step steps[] = {
        {Init, {"QEL graph initialized.\r\n", "Device successfully initialized: #1!\r\n"}, {run}, false},
        {Init | Preview, {run, "\r\nPreview started!\r\n"}, {}, true},
        {Init | Preview | Capture, {run, "\r\nCapture started!\r\n"}, {stop}, true},
        {Init | Capture, {"\r\nPreview stopped!\r\n"}, {stop, run}, true},
        {Init, {stop, "\r\nCapture stopped!\r\n"}, {run}, true},
        {Init | Preview, {run, "\r\nPreview started!\r\n"}, {}, true},
        {Init | Capture, {stop, "\r\nPreview stopped!\r\n", run, "\r\nCapture started!\r\n"}, {}, true},
        {Init, {stop, "\r\nCapture stopped!\r\n"}, {}, true},
        {0, {"Device Stopped.\r\n"}, {run}, false},
    };
    NewLog();
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.To);
        EXPECT_EQ(engine.SetDeviceState(step.To), step.To);
        EXPECT_EQ(engine.DeviceState(), step.To);
        EXPECT_EQ(Error(), 0);
        EXPECT_EQ(engine.CaptureThreadRunning(), step.Thread);
        const std::string log = NewLog();
        ExpectInOrder(log, step.Texts);
        for (const std::string& absent : step.Absent)
            EXPECT_EQ(log.find(absent), std::string::npos) << absent;
    }
    EXPECT_FALSE(engine.GraphExists());
    // One capture thread lived through every stop and run of the graph.
    const std::string log = WholeLog();
    EXPECT_EQ(Count(log, "Start current time = 0\r\n"), 1u);
    EXPECT_EQ(Count(log, "Stop current time = "), 1u);
    // The state it is in: nothing happens.
    EXPECT_EQ(engine.SetDeviceState(0), 0u);
    EXPECT_EQ(NewLog(), "");
}

TEST_F(DeviceStates, AGraphThatDoesNotRunOrBreaksOffLeavesNothingBehind)
{
    CATVTunerDevice& engine = EngineOn(TsCard);
    Faults(TsCard, false, false, false, true);
    EXPECT_EQ(engine.SetDeviceState(Init | Preview), 0u);
    EXPECT_EQ(engine.DeviceState(), 0u);
    EXPECT_EQ(Error(), -105);
    EXPECT_FALSE(engine.CaptureThreadRunning());
    EXPECT_FALSE(engine.GraphExists());
    EXPECT_NE(WholeLog().find("Can't start IMediaControl to preview: hr=0x80004005"), std::string::npos);
    dshow::devices::ClearCardFaults();
    EXPECT_EQ(engine.SetDeviceState(Init | Preview), Init | Preview);
    EXPECT_EQ(engine.SetDeviceState(0), 0u);

    // An audio device outside the list of a card whose sound comes from one: the build breaks off.
    ASSERT_EQ(engine.SelectVideoDevice(static_cast<ULONG>(Position(UyvyCard))), S_OK);
    VARIANT five;
    VariantInit(&five);
    five.vt = VT_I4;
    five.lVal = 5;
    engine.SetAdditionalParam("ATV_AudioDeviceNum", AdditionalParamValue(five));
    NewLog();
    EXPECT_EQ(engine.SetDeviceState(Init), 0u);
    EXPECT_EQ(Error(), -2);
    EXPECT_FALSE(engine.GraphExists());
    EXPECT_NE(NewLog().find("EXCEPTION: Device Initialization failed!\r\n"), std::string::npos);
}

// A card whose separate sound device is gone: the build goes on without sound and logs why, and
// the card still starts and previews; its own warnings do not read as a failure to the caller.
TEST_F(DeviceStates, ACardWithoutItsSoundDeviceStillStarts)
{
    CATVTunerDevice& engine = EngineOn(UyvyCard);
    Unplug(Card{"Live Source Audio", ""});
    NewLog();
    EXPECT_EQ(engine.SetDeviceState(Init), Init);
    EXPECT_EQ(Error(), 0);
    ExpectInOrder(NewLog(), {"Can't Bind to Audio filter: hr=0x", "Can't add Audio filter to graph: hr=0x",
                             "Can't render Audio filter to Skelly filter: hr=0x"});
    EXPECT_EQ(engine.SetDeviceState(Init | Preview), Init | Preview);
    EXPECT_EQ(Error(), 0);
    EXPECT_EQ(engine.SetDeviceState(0), 0u);
}

TEST_F(DeviceStates, PendingSettingsApplyAroundThePreviewAndNotDuringCapture)
{
    CATVTunerDevice& engine = EngineOn(PsCard);
    ASSERT_EQ(engine.SetDeviceState(Init | Preview), Init | Preview);
    // The encoder has one format: 1 is outside the list, yet the applied number takes it.
    engine.SetPendingOutputFormat(1);
    EXPECT_EQ(engine.ApplyPendingSettings(), S_OK);
    EXPECT_EQ(engine.AppliedOutputFormat(), 1u);
    EXPECT_EQ(engine.DeviceState(), Init | Preview);

    NewLog();
    engine.SetPendingOutputFormat(0);
    EXPECT_EQ(engine.ApplyPendingSettings(), S_OK);
    EXPECT_EQ(engine.AppliedOutputFormat(), 0u);
    EXPECT_EQ(engine.DeviceState(), Init | Preview);
    ExpectInOrder(NewLog(),
                  {"\r\nPreview stopped!\r\n", "NATIVE VIDEO Format is set: #0 - MEDIASUBTYPE_MPEG2_PROGRAM\r\n",
                   "QEL VIDEO Format is set: #0 - MPEG2 PS", "\r\nPreview started!\r\n"});

    // While capturing nothing is applied.
    ASSERT_EQ(engine.SetDeviceState(Init | Preview | Capture), Init | Preview | Capture);
    engine.SetPendingOutputFormat(1);
    EXPECT_EQ(engine.SetPendingCountry(83), S_OK);
    NewLog();
    EXPECT_EQ(engine.ApplyPendingSettings(), S_OK);
    EXPECT_EQ(engine.AppliedOutputFormat(), 0u);
    EXPECT_EQ(engine.AppliedCountry(), 230u);
    EXPECT_EQ(NewLog(), "");

    // A card without an encoder has no video stream configuration: -133, and the number is taken.
    ASSERT_EQ(engine.SetDeviceState(0), 0u);
    ASSERT_EQ(engine.SelectVideoDevice(static_cast<ULONG>(Position(RawCard))), S_OK);
    ASSERT_EQ(engine.SetDeviceState(Init), Init);
    engine.SetPendingOutputFormat(1);
    EXPECT_EQ(engine.ApplyPendingSettings(), S_OK);
    EXPECT_EQ(Error(), -133);
    EXPECT_EQ(engine.AppliedOutputFormat(), 1u);
}

TEST_F(DeviceStates, TheStandardSwitchFallsBackAndKeepsAWorkingGraph)
{
    CATVTunerDevice& engine = EngineOn(RawCard);
    ASSERT_EQ(engine.SetDeviceState(Init | Preview), Init | Preview);
    ASSERT_EQ(engine.VideoStandardCount(), 3u); // PAL_B, PAL_G, PAL_I
    struct Row
    {
        bool RefuseFormat, RefuseProperty;
        std::vector<std::string> Texts;
        std::vector<std::string> Absent;
        LONG Error;
    };
    const std::string decoderText = "Can't switch video standard using IAMAnalogVideoDecoder: 0x80004005";
    const std::string propertyText = "Can't switch video standard using KsProp: 0x80004005";
    const Row rows[] = {
        {false, false, {"Video standard selected: #1\r\n"}, {decoderText}, 0},
        {true, false, {decoderText, "Video standard selected: #2\r\n"}, {propertyText}, 0},
        // The last way fails: the graph is built again with its grabber, and the preview runs on.
        {true,
         true,
         {decoderText, propertyText, "QEL graph initialized.\r\n", "Video standard selected: #0\r\n",
          "\r\nPreview started!\r\n"},
         {},
         -173},
    };
    ULONG standard = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Error);
        standard = (standard + 1) % 3;
        Faults(RawCard, row.RefuseFormat, row.RefuseProperty);
        engine.SetPendingVideoStandard(standard);
        NewLog();
        EXPECT_EQ(engine.ApplyPendingSettings(), S_OK);
        EXPECT_EQ(engine.AppliedVideoStandard(), standard);
        EXPECT_EQ(Error(), row.Error);
        EXPECT_EQ(engine.DeviceState(), Init | Preview);
        const std::string log = NewLog();
        ExpectInOrder(log, row.Texts);
        for (const std::string& absent : row.Absent)
            EXPECT_EQ(log.find(absent), std::string::npos) << absent;
    }
    // Pictures reach the preview through the rebuilt graph.
    dshow::devices::ClearCardFaults();
    VARIANT arrived;
    VariantInit(&arrived);
    EXPECT_TRUE(AdvanceUntil([&] {
        engine.GetAdditionalParam("IsFirstVideoFrameArrived", &arrived);
        return arrived.vt == VT_BOOL && arrived.boolVal == VARIANT_TRUE;
    }));
}

TEST_F(DeviceStates, AStalledStreamIsReportedAfterTwentyOneEmptyWaits)
{
    CATVTunerDevice& engine = EngineOn(RawCard);
    Faults(RawCard, false, false, true);
    ASSERT_EQ(engine.SetDeviceState(Init | Preview), Init | Preview);
    for (ULONG waits = 1; waits <= 20; ++waits)
    {
        ASSERT_TRUE(AdvanceUntil([&] { return engine.ConsecutiveTimeOuts() == waits; })) << waits;
        EXPECT_EQ(Error(), 0);
    }
    ASSERT_TRUE(AdvanceUntil([&] { return Error() == -3; }));
    EXPECT_EQ(engine.ConsecutiveTimeOuts(), 0u);
    EXPECT_NE(WholeLog().find("\tError: No data signal detected!\r\n"), std::string::npos);
    // Samples again: the count starts over.
    dshow::devices::ClearCardFaults();
    VARIANT arrived;
    VariantInit(&arrived);
    EXPECT_TRUE(AdvanceUntil([&] {
        engine.GetAdditionalParam("IsFirstVideoFrameArrived", &arrived);
        return arrived.boolVal == VARIANT_TRUE;
    }));
    // A wait may still time out between two pictures while a test clock jumps; a sample sets the
    // count back to nothing.
    EXPECT_TRUE(AdvanceUntil([&] { return engine.ConsecutiveTimeOuts() == 0; }));
}
