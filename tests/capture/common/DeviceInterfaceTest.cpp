// The device interface over a scripted engine: the state bits and the members that change them,
// the control ids, the device-number arithmetic of a removal, named-parameter values of any
// variant type, late-bound calls, and the capture log with its header on the test clock.
#include <gtest/gtest.h>

#include "com/Apartment.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "common/CQELVantorDeviceImpl.h"
#include "common/DumpBase.h"
#include "common/OSVersionText.h"
#include "support/ScopedTestRoot.h"
#include "win/Clock.h"
#include "win/FakeClock.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace
{
// An engine that does what it is told and notes what it was asked.
class ScriptedEngine
{
public:
    // The position in this list is the device number; 0 to 3 are valid, and both SelectVideoDevice
    // and DeviceName check against its size.
    std::vector<std::string> Devices{"A", "B", "C", "D"};
    ULONG State = 0;
    // Records each SetDeviceState call, including one that sets the value already held, so a
    // superfluous call from the interface becomes visible.
    std::vector<ULONG> StateChanges;
    // Indexed directly by control id, with null for an object that does not exist yet. An id
    // passed to ControlObject must be below 64.
    std::vector<ComPtr<IUnknown>> Objects = std::vector<ComPtr<IUnknown>>(64);
    // OnDeviceChange answers: action and index.
    ULONG ChangeAction = DEVICE_CHANGE_NONE, ChangeIndex = 0;
    CaptureLog LogFile;
    DumpBase Dump{"QEL_ATV"};
    // The readings of the last named value.
    std::optional<bool> Flag;
    std::optional<ULONG> Number;
    std::optional<std::string> Text;

    ULONG DeviceState() const { return State; }
    void SetDeviceState(ULONG state)
    {
        State = state;
        StateChanges.push_back(state);
    }
    HRESULT SelectVideoDevice(ULONG n) { return n < Devices.size() ? S_OK : E_INVALIDARG; }
    void SetPendingDevice(ULONG) {}
    // Detection is the step that opens the log; the log test depends on this when it switches
    // logging on between two detections.
    HRESULT DetectDevices()
    {
        LogFile.Open();
        return S_OK;
    }
    HRESULT ApplyPendingSettings() { return S_OK; }
    // Returns a pointer carrying its own reference, which the caller must release, or null for an
    // empty slot. The AddRef is explicit because reading the slot into a raw pointer adds none.
    IUnknown* ControlObject(ULONG id)
    {
        IUnknown* object = Objects[id];
        if (object)
            object->AddRef();
        return object;
    }
    ULONG DeviceCount() const { return static_cast<ULONG>(Devices.size()); }
    HRESULT DeviceName(ULONG n, std::string& name)
    {
        if (n >= Devices.size())
            return E_INVALIDARG;
        name = Devices[n];
        return S_OK;
    }
    HRESULT GetDevicePropertyPage(IUnknown**, IUnknown**) { return S_OK; }
    bool IsDevicePropertySupported(ULONG) { return false; }
    ULONG InputCount() { return 1; }
    std::string InputName() { return "Input 1"; }
    void SetPendingInput(ULONG) {}
    void SetPendingInputType(ULONG) {}
    void SetPendingOutputFormat(ULONG) {}
    ULONG OutputCount() { return 0; }
    const AM_MEDIA_TYPE* OutputMediaType(ULONG) { return nullptr; }
    ULONG OutputAudioType() { return 0; }
    const AM_MEDIA_TYPE* OutputAudioMediaType() { return nullptr; }
    ULONG AppliedDevice() { return 0; }
    ULONG AppliedInput() { return 0; }
    ULONG AppliedOutputFormat() { return 0; }
    ULONG DroppedFrames() { return 0; }
    ULONG NotDroppedFrames() { return 0; }
    // Ignores the message arguments and hands back the scripted action and index, so a test
    // controls the outcome through ChangeAction and ChangeIndex.
    void OnDeviceChange(WPARAM, LPARAM, ULONG& result, ULONG& action, ULONG& index)
    {
        result = 1;
        action = ChangeAction;
        index = ChangeIndex;
    }
    CaptureLog& Log() { return LogFile; }
    // One path serves both: the log takes it as its file, and the dump base derives its directory
    // from it.
    void SetLogFilePath(const std::string& path)
    {
        LogFile.SetPath(path);
        Dump.FollowLogPath(path);
    }
    void LastError(LONG& number, std::string& text)
    {
        number = -3;
        text = "stalled";
    }
    // DumpFileName goes to the dump base and returns early, leaving the recorded readings as they
    // were. For other names the same value is read in three ways, and an empty optional means that
    // it has no such reading.
    void SetAdditionalParam(const std::string& name, const AdditionalParamValue& value)
    {
        if (name == "DumpFileName")
        {
            if (std::optional<std::string> base = value.Text())
                Dump.Choose(*base);
            return;
        }
        Flag = value.Flag();
        Number = value.Number();
        Text = value.Text();
    }
    // Answers one name, compared exactly, and writes nothing for others. The pointer is used
    // unchecked, so the interface has to turn a null away first; the test expects E_POINTER from
    // it.
    void GetAdditionalParam(const std::string& name, VARIANT* value)
    {
        if (name == "ATV_DeviceType")
        {
            value->vt = VT_UI1;
            value->bVal = 2;
        }
    }
};

// A real COM object around the scripted engine. IDispatch is reached by way of IQELVantorDevice,
// so late-bound and direct calls end in the same implementation and the same Engine.
class TestServer : public ComObjectRoot, public CQELVantorDeviceImpl<TestServer, IQELVantorDevice, ScriptedEngine>
{
public:
    using Interfaces = InterfaceList<IQELVantorDevice, InterfaceVia<IDispatch, IQELVantorDevice>>;
    // Bases are constructed before members, so Engine does not exist yet when its reference is
    // passed; the base constructor may keep the reference but must not use the engine.
    TestServer() : CQELVantorDeviceImpl(Engine) {}
    ScriptedEngine Engine;
};

class DeviceInterface : public ::testing::Test
{
protected:
    // S_OK, not merely success, is required: S_FALSE would mean that COM was already initialised
    // on this thread. FServer is a plain pointer; FKeep holds the reference that keeps the server
    // alive.
    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ComObject<TestServer>::CreateInstance(&FServer);
        FKeep = FServer->GetUnknown();
    }
    void TearDown() override
    {
        // Released by hand because the fixture's members are destroyed after TearDown, which would
        // be after CoUninitialize.
        FKeep = nullptr;
        CoUninitialize();
    }

    IQELVantorDevice* Device() { return FServer; }
    ScriptedEngine& Engine() { return FServer->Engine; }

    ComObject<TestServer>* FServer = nullptr;
    ComPtr<IUnknown> FKeep;
};

// The variant owns a new string, so the caller must pass it to VariantClear.
VARIANT Text(const char* text)
{
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = com::StringToBstr(text);
    return v;
}

// Binary mode keeps each \r\n as written, so comparisons are exact to the byte. A file that cannot
// be opened reads as an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST_F(DeviceInterface, StateBitsChangeThroughTheEngineOnlyWhenTheyMust)
{
    // A device outside the list: E_INVALIDARG and nothing changes.
    ASSERT_EQ(Device()->put_deviceNum(7), S_OK);
    // The setter accepts 7; the number is checked when InitDevice selects the device, and that
    // failure has to come before any state change.
    EXPECT_EQ(Device()->InitDevice(), E_INVALIDARG);
    EXPECT_TRUE(Engine().StateChanges.empty());

    ASSERT_EQ(Device()->put_deviceNum(1), S_OK);
    EXPECT_EQ(Device()->InitDevice(), S_OK);
    EXPECT_EQ(Device()->InitDevice(), S_OK); // built once
    Device()->StartPreview();
    Device()->StartCapture();
    Device()->StartCapture();
    Device()->StopPreview();
    // Initialised and capture remain, 0x01 and 0x08 making 0x09: stopping the preview clears its
    // own bit and leaves the capture running.
    EXPECT_EQ(Engine().State, DEVICE_STATE_INITIALIZED | DEVICE_STATE_CAPTURE);
    VARIANT_BOOL active = VARIANT_FALSE;
    Device()->get_deviceActive(&active);
    EXPECT_EQ(active, VARIANT_TRUE);
    Device()->StopDevice();
    Device()->StopDevice(); // at 0 already: nothing
    // Traced in order: InitDevice sets 0x01, StartPreview adds 0x04 for 0x05, StartCapture adds
    // 0x08 for 0x0D, StopPreview leaves 0x09 and StopDevice gives 0x00. The repeated InitDevice,
    // StartCapture and StopDevice add no entry because the state would not change.
    EXPECT_EQ(Engine().StateChanges, (std::vector<ULONG>{0x01, 0x05, 0x0D, 0x09, 0x00}));
}

TEST_F(DeviceInterface, ControlIdsHandOutTheEnginesObjectsOrNothing)
{
    // A value that is not null, never dereferenced, so that the check below proves the call wrote
    // null.
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    // Known, but the object does not exist yet: S_OK and null.
    EXPECT_EQ(Device()->GetControlInterface(DEVICE_CONTROL_PREVIEW_SOURCE, &object), S_OK);
    EXPECT_EQ(object, nullptr);
    // Unsupported ids differ from a missing object in the result code, E_NOINTERFACE instead of
    // S_OK, but the out pointer is cleared in both cases. The braces around 0 and 26 give the list
    // one element type.
    for (ULONG id : {DEVICE_CONTROL_RESERVED, DEVICE_CONTROL_TS_CONTROL, ULONG{0}, ULONG{26}})
    {
        object = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(Device()->GetControlInterface(id, &object), E_NOINTERFACE) << id;
        EXPECT_EQ(object, nullptr);
    }
    // Any COM object will do as the demuxer, so the server's own identity is used; the test
    // compares pointers and calls nothing on it.
    Engine().Objects[DEVICE_CONTROL_TS_DEMUXER] = FKeep;
    ComPtr<IUnknown> demuxer;
    EXPECT_EQ(Device()->GetControlInterface(DEVICE_CONTROL_TS_DEMUXER, &demuxer), S_OK);
    EXPECT_EQ(demuxer.Get(), FKeep.Get());
    EXPECT_EQ(Device()->GetControlInterface(DEVICE_CONTROL_TS_DEMUXER, nullptr), E_POINTER);
    // The server's engine now holds a reference to the server itself. Without breaking this cycle
    // the object would outlive the release in TearDown.
    Engine().Objects[DEVICE_CONTROL_TS_DEMUXER] = nullptr;
}

TEST_F(DeviceInterface, ARemovalBeforeTheSelectedDeviceKeepsItSelected)
{
    struct Case
    {
        ULONG Selected, Removed, SelectedAfter;
    };
    // Removing 1 while 3 is selected shifts the selection to 2, the new number of the same device.
    // Removing the selected device leaves the number at 3, and removing 2 does not affect
    // selection 0.
    for (const Case& c : {Case{3, 1, 2}, Case{3, 3, 3}, Case{0, 2, 0}})
    {
        Device()->put_deviceNum(c.Selected);
        Engine().ChangeAction = DEVICE_CHANGE_REMOVED;
        Engine().ChangeIndex = c.Removed;
        ULONG result = 0, action = 0, index = 99;
        ASSERT_EQ(Device()->OnDeviceChange(0x8004, 0, &result, &action, &index), S_OK);
        EXPECT_EQ(result, 1u);
        EXPECT_EQ(action, DEVICE_CHANGE_REMOVED);
        EXPECT_EQ(index, c.Removed);
        ULONG selected = 0;
        Device()->get_deviceNum(&selected);
        EXPECT_EQ(selected, c.SelectedAfter);
    }
    // Out pointers that are null are not written; nothing changed: the index stays unwritten.
    Engine().ChangeAction = DEVICE_CHANGE_NONE;
    // 99 is a marker: with no change reported, the index must still hold it after the call,
    // although the engine itself did supply an index.
    ULONG index = 99;
    EXPECT_EQ(Device()->OnDeviceChange(0x8000, 0, nullptr, nullptr, &index), S_OK);
    EXPECT_EQ(index, 99u);
}

TEST_F(DeviceInterface, NamedValuesAreReadAsTheNameNeedsWhateverTheirType)
{
    struct Case
    {
        VARIANT Value;
        // An empty optional means that the value cannot be read in this way, which is different
        // from a reading of false or 0.
        std::optional<bool> Flag;
        std::optional<ULONG> Number;
        std::optional<std::string> Text;
    };
    VARIANT number;
    number.vt = VT_I4;
    number.lVal = 5;
    VARIANT negative;
    negative.vt = VT_I4;
    // -1 has no unsigned reading, so Number is expected to be empty rather than wrapped to a huge
    // value.
    negative.lVal = -1;
    VARIANT flag;
    flag.vt = VT_BOOL;
    // VARIANT_TRUE is stored as -1, which is why the flag row expects the same text "-1" and the
    // same missing number as the negative row.
    flag.boolVal = VARIANT_TRUE;
    VARIANT empty;
    empty.vt = VT_EMPTY;
    // "yes" has a text but neither a flag nor a number, while VT_EMPTY reads as false, 0 and the
    // empty string. "7" shows a string being accepted as both number and flag.
    Case cases[] = {
        {number, true, 5u, "5"},
        {negative, true, std::nullopt, "-1"},
        {flag, true, std::nullopt, "-1"},
        {Text("7"), true, 7u, "7"},
        {Text("yes"), std::nullopt, std::nullopt, "yes"},
        {empty, false, 0u, ""},
    };
    // Any name other than DumpFileName would do, since the scripted engine then records all three
    // readings.
    BSTR name = com::StringToBstr("Anything");
    for (Case& c : cases)
    {
        ASSERT_EQ(Device()->SetAdditionalParam(name, c.Value), S_OK);
        EXPECT_EQ(Engine().Flag, c.Flag);
        EXPECT_EQ(Engine().Number, c.Number);
        EXPECT_EQ(Engine().Text, c.Text);
        // The loop takes the cases by reference so that this frees the string in the table itself;
        // for the numeric rows it merely resets the type.
        VariantClear(&c.Value);
    }
    SysFreeString(name);

    // An unknown name leaves the caller's variant as it was; a known one gives its type.
    VARIANT value;
    value.vt = VT_I4;
    value.lVal = 42;
    // Differs from the known name in case alone, which is enough to make it unknown.
    BSTR unknown = com::StringToBstr("atv_devicetype");
    BSTR known = com::StringToBstr("ATV_DeviceType");
    EXPECT_EQ(Device()->GetAdditionalParam(unknown, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(Device()->GetAdditionalParam(known, &value), S_OK);
    EXPECT_EQ(value.vt, VT_UI1);
    EXPECT_EQ(Device()->GetAdditionalParam(known, nullptr), E_POINTER);
    SysFreeString(unknown);
    SysFreeString(known);
}

TEST_F(DeviceInterface, LateBoundCallsConvertTheirArguments)
{
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(FKeep.As(dispatch), S_OK);
    // Unlike parameter names, member names are looked up without regard to case.
    LPOLESTR names[] = {const_cast<LPOLESTR>("DEVICENUM")};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, DISPID_deviceNum);

    VARIANT argument = Text("2");
    // IDispatch requires the new value of a property put to be passed as a named argument with
    // this id, hence the one named argument in the DISPPARAMS.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{&argument, &named, 1, 1};
    // The string "2" has to be converted to the property's unsigned type; the get below returns it
    // as VT_UI4.
    EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    VariantClear(&argument);
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_UI4);
    EXPECT_EQ(result.ulVal, 2u);

    VariantInit(&result);
    // Relies on the device number put above: number 2 is the third name, "C".
    EXPECT_EQ(dispatch->Invoke(DISPID_deviceName, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(com::BstrToString(result.bstrVal), "C");
    VariantClear(&result);
    // The member has an id but cannot be called late-bound, and the answer is that it was not
    // found rather than a complaint about its arguments.
    EXPECT_EQ(dispatch->Invoke(DISPID_OnDeviceChange, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // InitDevice takes no arguments, so even one that could be converted is refused by the count.
    VARIANT extra = Text("1");
    DISPPARAMS one{&extra, nullptr, 1, 0};
    EXPECT_EQ(dispatch->Invoke(DISPID_InitDevice, IID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    VariantClear(&extra);
}

TEST_F(DeviceInterface, TheLogHasItsHeaderOnTheTestClockAndNoFooterOnceSwitchedOff)
{
    testing_support::ScopedTestRoot root;
    // 5 March 2009, 07:04:09 local time.
    SYSTEMTIME local{2009, 3, 4, 5, 7, 4, 9, 0};
    FILETIME localFile{}, utcFile{};
    SystemTimeToFileTime(&local, &localFile);
    // The clock takes UTC while the log header shows local time. Converting through the machine's
    // own zone makes the expected text the same wherever the test runs.
    LocalFileTimeToFileTime(&localFile, &utcFile);
    SYSTEMTIME utc{};
    FileTimeToSystemTime(&utcFile, &utc);
    WinKernel::FakeClock clock(1000000, utc);

    const std::string path = root.Path() + "/capture.log";
    BSTR bpath = com::StringToBstr(path);
    Device()->put_logFilePath(bpath);
    // Freed straight after the call, so the path must have been copied by then; the log file is
    // opened later, in DetectDevices.
    SysFreeString(bpath);
    // Switched on after detecting: stays closed until the next detection.
    Device()->DetectDevices();
    Device()->put_logFileEnabled(VARIANT_TRUE);
    EXPECT_FALSE(Engine().LogFile.IsOpen());
    Device()->DetectDevices();
    ASSERT_TRUE(Engine().LogFile.IsOpen());
    Engine().LogFile.WriteLog("Video Device selected: #%d - %s\r\n", 2, "C");
    // Switching off takes effect at once: the next WriteLog is dropped and Close adds no footer,
    // so the file ends with the device line.
    Device()->put_logFileEnabled(VARIANT_FALSE);
    Engine().LogFile.WriteLog("not written\r\n");
    Engine().LogFile.Close();

    // Date and time are not padded with zeros, so March is 3 and 07:04:09 is 7:4:9. The OS line is
    // empty because the version queries fail here.
    EXPECT_EQ(ReadFile(path), "Log created at: 2009-3-5   7:4:9\r\nOS: \r\n\r\nVideo Device selected: #2 - C\r\n");
}

TEST_F(DeviceInterface, TheDumpBaseFollowsTheLogUntilANameIsChosen)
{
    DumpBase base("QEL_ATV");
    // Before a log path is known, just the ending is checked, as the default directory is not
    // fixed by this test.
    EXPECT_NE(base.Base().find("/QEL_ATV"), std::string::npos);
    // The directory comes from the log path and the file name from the constructor:
    // capture_ATV.log is replaced by QEL_ATV.
    base.FollowLogPath("/var/logs/capture_ATV.log");
    EXPECT_EQ(base.Base(), "/var/logs/QEL_ATV");
    // An empty log path does not reset the base; the last directory stays.
    base.FollowLogPath("");
    EXPECT_EQ(base.Base(), "/var/logs/QEL_ATV");
    // An empty name does not count as a choice. Once a real name is chosen, later log paths no
    // longer move the base.
    base.Choose("");
    EXPECT_FALSE(base.Chosen());
    base.Choose("/tmp/dump");
    base.FollowLogPath("/elsewhere/capture.log");
    EXPECT_EQ(base.Base(), "/tmp/dump");
}

TEST(OSVersionTextTest, RowsOfTheVersionRecord)
{
    // Builds an available record. The trailing defaults, Intel and not R2, keep most rows short;
    // rows that depend on them pass them explicitly.
    auto record = [](DWORD platform, DWORD major, DWORD minor, DWORD build, const char* servicePack, BYTE product,
                     WORD suite, WORD arch = PROCESSOR_ARCHITECTURE_INTEL, bool r2 = false) {
        OSVersionRecord r;
        r.Available = true;
        r.Info.dwPlatformId = platform;
        r.Info.dwMajorVersion = major;
        r.Info.dwMinorVersion = minor;
        r.Info.dwBuildNumber = build;
        // The field is a fixed array, so the copy is bounded by its size and stays terminated.
        std::snprintf(r.Info.szCSDVersion, sizeof r.Info.szCSDVersion, "%s", servicePack);
        r.Info.wProductType = product;
        r.Info.wSuiteMask = suite;
        r.ProcessorArchitecture = arch;
        r.ServerR2 = r2;
        return r;
    };
    const DWORD nt = VER_PLATFORM_WIN32_NT, w9x = VER_PLATFORM_WIN32_WINDOWS;
    struct Case
    {
        OSVersionRecord Record;
        const char* Text;
    };
    // Build 0x10001770 keeps its low 16 bits: 0x1770 is 6000. The minor version is printed in
    // hexadecimal, so 10 gives 4.a and 90 gives 4.5a. An empty service pack leaves two spaces
    // before the build, and the Windows 9x rows have no build. R2 comes from the flag for version
    // 5.2 but from the version number for 6.1, where the flag is false. A default record gives an
    // empty text.
    const Case cases[] = {
        {record(nt, 5, 1, 2600, "Service Pack 2", VER_NT_WORKSTATION, 0),
         "5.1 Microsoft Windows XP Professional Service Pack 2 (Build 2600)"},
        {record(nt, 5, 1, 2600, "", VER_NT_WORKSTATION, VER_SUITE_PERSONAL),
         "5.1 Microsoft Windows XP Home Edition  (Build 2600)"},
        {record(nt, 6, 0, 0x10001770, "", VER_NT_WORKSTATION, 0),
         "6.0 Microsoft Windows Vista Professional  (Build 6000)"},
        {record(nt, 6, 1, 7600, "", VER_NT_SERVER, 0), "6.1 Microsoft Windows Server 2008 \"R2\"  (Build 7600)"},
        {record(nt, 5, 2, 3790, "Service Pack 2", VER_NT_SERVER, VER_SUITE_ENTERPRISE, PROCESSOR_ARCHITECTURE_INTEL,
                true),
         "5.2 Microsoft Windows Server 2003 \"R2\" Enterprise Edition Service Pack 2 (Build 3790)"},
        {record(nt, 5, 2, 3790, "", VER_NT_SERVER, VER_SUITE_DATACENTER, PROCESSOR_ARCHITECTURE_IA64),
         "5.2 Microsoft Windows Server 2003, Datacenter Edition for Itanium-based Systems (Build 3790)"},
        {record(nt, 5, 2, 3790, "", VER_NT_WORKSTATION, 0, PROCESSOR_ARCHITECTURE_AMD64),
         "5.2 Microsoft Windows XP Professional x64 Edition  (Build 3790)"},
        {record(nt, 5, 2, 3790, "", VER_NT_SERVER, VER_SUITE_BLADE),
         "5.2 Microsoft Windows Server 2003, Web Edition  (Build 3790)"},
        {record(nt, 5, 0, 2195, "", VER_NT_DOMAIN_CONTROLLER, VER_SUITE_ENTERPRISE),
         "5.0 Microsoft Windows 2000 Advanced Server  (Build 2195)"},
        {record(nt, 4, 0, 1381, "Service Pack 6", VER_NT_SERVER, 0),
         "4.0 Microsoft Windows NT Service Pack 6 (Build 1381)"},
        {record(w9x, 4, 0, 950, " C", 0, 0), "4.0 Microsoft Windows 95 OSR2"},
        {record(w9x, 4, 10, 2222, " A", 0, 0), "4.a Microsoft Windows 98 SE"},
        {record(w9x, 4, 90, 3000, "", 0, 0), "4.5a Microsoft Windows Millennium Edition "},
        {OSVersionRecord{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetOSVersionText(c.Record), c.Text);
    // Here the version queries fail.
    EXPECT_EQ(GetOSVersionText(), "");
}
