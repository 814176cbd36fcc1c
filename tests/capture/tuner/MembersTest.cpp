// The members that answer at once: GetControlInterface by control type, and the named parameters
// (the control's own, those for both servers, those for the current one, and what happens to
// them with no tuner link).
#include "TunerTestSupport.h"
#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "media/buffer/QELPelliq.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace members_test
{
using tuner_stubs::AnalogScript;
using tuner_stubs::DigitalScript;
using tuner_tests::HestanFixture;

// A buffer object the stand-in server hands out as one of its controls.
ComPtr<IUnknown> MakeMarker()
{
    ComPtr<IUnknown> marker;
    CoCreateInstance(CLSID_CPelliq, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&marker));
    return marker;
}

bool Sent(const tuner_stubs::StubScript& script, const std::string& entry)
{
    const auto calls = script.Calls();
    return std::find(calls.begin(), calls.end(), entry) != calls.end();
}

HRESULT SetParam(IHestan4* control, const char* name, const char* text)
{
    BSTR n = com::StringToBstr(name);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = com::StringToBstr(text);
    const HRESULT hr = control->SetAdditionalParam(n, value);
    VariantClear(&value);
    SysFreeString(n);
    return hr;
}

TEST(TunerMembers, GetControlInterfaceByType)
{
    HestanFixture f;
    AnalogScript().Names = {"Analog A"};
    DigitalScript().Names = {"DVB-T stick"};
    const ComPtr<IUnknown> previewReceiver = MakeMarker();
    AnalogScript().Controls[DEVICE_CONTROL_PREVIEW_RECEIVER] = previewReceiver;
    // The analog server has no transport-stream control, no reserved one, no capture receiver.
    AnalogScript().NoInterfaceIds = {DEVICE_CONTROL_TS_CONTROL, DEVICE_CONTROL_RESERVED,
                                     DEVICE_CONTROL_CAPTURE_RECEIVER};
    ASSERT_TRUE(f.Run([](IHestan4* c) { return c->DetectTuners(31); }));
    IHestan4* c = f.Control();
    c->put_tunerNum(0);

    struct Case
    {
        LONG Type;
        HRESULT Result;
        bool Handed;
    };
    const Case cases[] = {
        {TUNER_CONTROL_VIDEO_PLAYER, S_OK, true},
        {TUNER_CONTROL_VIDEO_FILE, S_OK, true},
        {TUNER_CONTROL_ATV_SERVER, S_OK, true},
        {TUNER_CONTROL_PREVIEW_RECEIVER, S_OK, true},
        {TUNER_CONTROL_CAPTURE_RECEIVER, S_OK, false}, // failing server call: null with S_OK
        {TUNER_CONTROL_DTV_SERVER, S_OK, true},
        {TUNER_CONTROL_TS_CONTROL, S_FALSE, false}, // failing server call: null with S_FALSE
        {TUNER_CONTROL_RESERVED, S_FALSE, false},
        {9, S_OK, false},
        {TUNER_CONTROL_TIMESHIFT, S_OK, false}, // the server answers S_OK with nothing
        {77, S_OK, false},
    };
    for (const Case& k : cases)
    {
        IUnknown* out = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(c->GetControlInterface(k.Type, &out), k.Result) << k.Type;
        EXPECT_EQ(out != nullptr, k.Handed) << k.Type;
        if (out)
            out->Release();
    }
    // The receiver is the server's own object, and the analog server its IVantorATV.
    ComPtr<IUnknown> handed;
    c->GetControlInterface(TUNER_CONTROL_PREVIEW_RECEIVER, &handed);
    EXPECT_EQ(handed.Get(), previewReceiver.Get());
    EXPECT_EQ(c->GetControlInterface(1, nullptr), E_POINTER);
}

TEST(TunerMembers, NamedParameters)
{
    HestanFixture f;
    IHestan4* c = f.Control();
    // No link yet: names are dropped, and an unknown name leaves the variant as given.
    EXPECT_EQ(SetParam(c, "WriteDump", "1"), S_OK);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 55;
    BSTR unknown = com::StringToBstr("ATV_DeviceType");
    EXPECT_EQ(c->GetAdditionalParam(unknown, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 55);

    AnalogScript().Names = {"Analog A"};
    DigitalScript().Names = {"DVB-T stick"};
    ASSERT_TRUE(f.Run([](IHestan4* ctl) { return ctl->DetectTuners(31); }));
    c->put_tunerNum(0);
    EXPECT_FALSE(Sent(AnalogScript(), "Set:WriteDump"));

    // The control's own switch, given as the text "0", is converted and kept; its lower-case
    // spelling is some other name and goes to the current server.
    EXPECT_EQ(SetParam(c, "TUNE MAX BUFFER SIZE", "0"), S_OK);
    EXPECT_EQ(SetParam(c, "tune max buffer size", "0"), S_OK);
    EXPECT_FALSE(Sent(AnalogScript(), "Set:TUNE MAX BUFFER SIZE"));
    EXPECT_TRUE(Sent(AnalogScript(), "Set:tune max buffer size"));
    EXPECT_FALSE(Sent(DigitalScript(), "Set:tune max buffer size"));
    // The dump names go to both servers; others to the current one only.
    EXPECT_EQ(SetParam(c, "DumpFileName", "dump"), S_OK);
    EXPECT_TRUE(AnalogScript().Ordered({"Set:DumpFileName"}));
    EXPECT_TRUE(DigitalScript().Ordered({"Set:DumpFileName"}));

    // The converter's own names answer from the control; others ask the current server.
    BSTR stream = com::StringToBstr("OutputVideoFormatStream");
    EXPECT_EQ(c->GetAdditionalParam(stream, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_FALSE(Sent(AnalogScript(), "Get:OutputVideoFormatStream"));
    EXPECT_EQ(c->GetAdditionalParam(unknown, &value), S_OK);
    EXPECT_TRUE(Sent(AnalogScript(), "Get:ATV_DeviceType"));
    EXPECT_EQ(c->GetAdditionalParam(unknown, nullptr), E_POINTER);
    VariantClear(&value);
    SysFreeString(stream);
    SysFreeString(unknown);
}
} // namespace members_test
