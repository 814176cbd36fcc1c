// Detection, release and the start and stop of a tuner with stand-in servers: the one list of
// both servers' tuners, the current tuner, the errors of creation and detection, and the
// members that forward to the current server.
#include "TunerTestSupport.h"
#include "com/Bstr.h"

#include <gtest/gtest.h>

namespace detection_test
{
using tuner_stubs::AnalogScript;
using tuner_stubs::DigitalScript;
using tuner_tests::HestanFixture;

// Returns the current tuner's name as plain text. The getter's result is not checked: if it writes
// nothing, name stays null and the text comes out empty, which is what
// ServerFailuresAsTheyAreReported compares with when no analog tuner can be reached. The BSTR
// belongs to the caller, so it is freed here after the copy; SysFreeString accepts null.
std::string TunerName(IHestan4* control)
{
    BSTR name = nullptr;
    control->get_tunerName(&name);
    std::string text = com::BstrToString(name);
    SysFreeString(name);
    return text;
}

// Reads any LONG property through a pointer to member, so one helper serves the count, the index,
// the type and the forwarded values.
LONG Long(HRESULT (STDMETHODCALLTYPE IHestan4::*getter)(LONG*), IHestan4* control)
{
    // The start value is one that no test expects as an answer, so a getter that returns without
    // writing shows up as -77 and is not mistaken for a real 0.
    LONG value = -77;
    (control->*getter)(&value);
    return value;
}

TEST(TunerDetection, BothServersInOneListAnalogFirst)
{
    HestanFixture f;
    // The scripts have to be filled before DetectTuners, because the names are read during the
    // detection. Two analog names and one digital name give the list indexes 0, 1 and 2.
    AnalogScript().Names = {"Analog A", "Analog B"};
    DigitalScript().Names = {"DVB-T stick"};
    BSTR base = com::StringToBstr(f.Root() + "/internal");
    // The path is a base without an extension: the control writes internal.log itself and hands
    // internal_ATV.log and internal_DTV.log to the servers.
    f.Control()->put_logFilePath(base);
    SysFreeString(base);
    f.Control()->put_logFileEnabled(VARIANT_TRUE);
    ASSERT_TRUE(f.Run([](IHestan4* c) { return c->DetectTuners(31); }));

    IHestan4* c = f.Control();
    EXPECT_EQ(Long(&IHestan4::get_tunerCount, c), 3);
    // With the log on, the listing leaves the last tuner current.
    EXPECT_EQ(Long(&IHestan4::get_tunerNum, c), 2);
    EXPECT_EQ(Long(&IHestan4::get_tunerType, c), TUNER_TYPE_DTV);
    // The digital server gets the mask without bit 0: 31 - 1 = 30.
    EXPECT_EQ(DigitalScript().DeviceMask, 30);
    // The log settings must reach each server before DetectDevices, or the detection itself would
    // be missing from that server's log.
    EXPECT_TRUE(
        AnalogScript().Ordered({"logFileEnabled=1", "logFilePath=" + f.Root() + "/internal_ATV.log", "DetectDevices"}));
    EXPECT_TRUE(
        DigitalScript().Ordered({"logFilePath=" + f.Root() + "/internal_DTV.log", "deviceMask=30", "DetectDevices"}));

    // Indexes count from zero over the joined list, so 1 is the second analog tuner and the
    // current server changes from digital to analog.
    c->put_tunerNum(1);
    EXPECT_EQ(Long(&IHestan4::get_tunerNum, c), 1);
    EXPECT_EQ(Long(&IHestan4::get_tunerType, c), TUNER_TYPE_ATV);
    EXPECT_EQ(TunerName(c), "Analog B");
    // Indexes outside the list are ignored.
    c->put_tunerNum(-1);
    // With three tuners the last valid index is 2, so 3 is the first one past the end; the current
    // tuner stays at 1.
    c->put_tunerNum(3);
    EXPECT_EQ(Long(&IHestan4::get_tunerNum, c), 1);
    // Forwarded members reach the current server.
    EXPECT_EQ(Long(&IHestan4::get_tunerInputCount, c), 3);
    EXPECT_EQ(Long(&IHestan4::get_tunerDroppedFramesCount, c), 7);

    ASSERT_TRUE(f.Run([](IHestan4* c) { return c->StartTuner(); }));
    VARIANT_BOOL started = VARIANT_FALSE;
    c->get_tunerStarted(&started);
    EXPECT_EQ(started, VARIANT_TRUE);
    // Analog tuners come first in the list, so list index 1 is also device number 1 on the analog
    // server. The number has to be set before InitDevice.
    EXPECT_TRUE(AnalogScript().Ordered({"deviceNum=1", "InitDevice"}));
    ASSERT_TRUE(f.Run([](IHestan4* c) { return c->StopTuner(); }));
    c->get_tunerStarted(&started);
    EXPECT_EQ(started, VARIANT_FALSE);
    EXPECT_TRUE(AnalogScript().Ordered({"InitDevice", "StopDevice"}));
    // The control is let go before its log is read, since the closing line looked for below
    // belongs to the end of the log.
    f.Release();

    // The control's log names the steps.
    std::FILE* file = std::fopen((f.Root() + "/internal.log").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // At most 4096 bytes are read, so a log that grows beyond that would lose its end and the
    // later searches would fail. The file is opened in binary mode to keep the \r\n pairs that the
    // searches contain.
    std::string log(4096, '\0');
    log.resize(std::fread(log.data(), 1, log.size(), file));
    std::fclose(file);
    EXPECT_NE(log.find("ATV: Detected 2 tuners.\r\n"), std::string::npos);
    EXPECT_NE(log.find("DTV: Detected 1 tuners.\r\n"), std::string::npos);
    EXPECT_NE(log.find("#1 - ATV - Analog B.\r\n"), std::string::npos);
    EXPECT_NE(log.find("#2 - DTV - DVB-T stick.\r\n"), std::string::npos);
    // The leading \r\n makes sure that the message starts a line of its own.
    EXPECT_NE(log.find("\r\nTuner started: #1 - Analog B.\r\n"), std::string::npos);
    EXPECT_NE(log.find("Log ended at: "), std::string::npos);
}

TEST(TunerDetection, MaskZeroListsNothingAndForwardsNothing)
{
    HestanFixture f;
    AnalogScript().Names = {"Analog A"};
    ASSERT_TRUE(f.Run([](IHestan4* c) { return c->DetectTuners(0); }));
    IHestan4* c = f.Control();
    EXPECT_EQ(Long(&IHestan4::get_tunerCount, c), 0);
    // With an empty list the control answers the index and the type itself and writes 0; the
    // forwarded members further down leave the -77 in place.
    EXPECT_EQ(Long(&IHestan4::get_tunerNum, c), 0);
    EXPECT_EQ(Long(&IHestan4::get_tunerType, c), 0);
    EXPECT_TRUE(AnalogScript().Calls().empty());
    // Forwarded members answer S_OK and leave their values as they were.
    LONG value = -77;
    EXPECT_EQ(c->get_tunerInputCount(&value), S_OK);
    EXPECT_EQ(value, -77);
    EXPECT_EQ(c->get_appliedTunerNum(&value), S_OK);
    EXPECT_EQ(value, -77);
    // A null pointer is refused even when there is no server to forward to.
    EXPECT_EQ(c->get_tunerInputCount(nullptr), E_POINTER);
}

TEST(TunerDetection, StartTunerWithoutAServerFailsWith1211)
{
    HestanFixture f;
    ASSERT_TRUE(f.Run([](IHestan4* c) { return c->DetectTuners(0); }));
    ASSERT_TRUE(f.Run([](IHestan4* c) { return c->StartTuner(); }));
    // Starts as true so that the check passes only if the getter really writes false.
    VARIANT_BOOL started = VARIANT_TRUE;
    f.Control()->get_tunerStarted(&started);
    EXPECT_EQ(started, VARIANT_FALSE);
    // This has to be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(f.Events().Of(DISPID_HESTAN4_OnError).size(), 1u);
    EXPECT_EQ(f.Events().Of(DISPID_HESTAN4_OnError)[0].Numbers, (std::vector<LONG>{TUNER_ERROR_NOT_STARTED}));
    // This error is both fired and kept as the last error, unlike the server creation errors in
    // the next test, which are fired only.
    EXPECT_EQ(f.LastErrorNumber(), TUNER_ERROR_NOT_STARTED);
}

TEST(TunerDetection, ServerFailuresAsTheyAreReported)
{
    // One row per failure. Fired is the number carried by the event and LastError the number kept
    // afterwards; they differ for a server that cannot be created, where the event has a null text
    // and the kept number stays 0.
    struct Case
    {
        const char* What;
        bool AnalogFails;
        bool DigitalFails;
        LONG DigitalDetectError;
        LONG Fired;
        bool NullText;
        LONG LastError; // after the detection
        LONG Listed;
        bool AnalogReachable;
    };
    // Both servers have one tuner in each row, yet never are both listed. Without the analog
    // server the count is 0, so the digital card is not listed either; in the other two rows the
    // count is 1, the analog tuner alone.
    const Case cases[] = {
        {"analog server missing", true, false, 0, TUNER_ERROR_ATV_SERVER, true, 0, 0, false},
        {"digital server missing: the analog tuners stay reachable", false, true, 0, TUNER_ERROR_DTV_SERVER, true, 0, 1,
         true},
        {"digital detection error: its number and text", false, false, -42, -42, false, -42, 1, true},
    };
    for (const Case& c : cases)
    {
        HestanFixture f;
        AnalogScript().Names = {"Analog A"};
        AnalogScript().FailCreation = c.AnalogFails;
        DigitalScript().Names = {"DVB-S card"};
        DigitalScript().FailCreation = c.DigitalFails;
        DigitalScript().DetectError = c.DigitalDetectError;
        ASSERT_TRUE(f.Run([](IHestan4* ctl) { return ctl->DetectTuners(31); })) << c.What;
        const auto errors = f.Events().Of(DISPID_HESTAN4_OnError);
        // A failed ASSERT leaves the whole test, so the rows after it do not run; c.What tells
        // which row it was.
        ASSERT_EQ(errors.size(), 1u) << c.What;
        EXPECT_EQ(errors[0].Numbers, (std::vector<LONG>{c.Fired})) << c.What;
        EXPECT_EQ(errors[0].NullText, c.NullText) << c.What;
        if (!c.NullText)
        {
            EXPECT_EQ(errors[0].Text, "detection failed") << c.What;
        }
        EXPECT_EQ(f.LastErrorNumber(), c.LastError) << c.What;
        EXPECT_EQ(Long(&IHestan4::get_tunerCount, f.Control()), c.Listed) << c.What;
        // In the first row the list is empty, so this index is ignored and the name stays empty.
        f.Control()->put_tunerNum(0);
        EXPECT_EQ(TunerName(f.Control()), c.AnalogReachable ? "Analog A" : "") << c.What;
    }
}
} // namespace detection_test
