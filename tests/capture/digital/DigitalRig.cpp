/*
 * Brings a COM server up on a fake clock, walks it from tuner detection to a selected item, and
 * turns its getters and BSTRs into plain C++ values. Tests call InitTuner, SelectItem and Apply in
 * that order, then read Services or choose one with SelectService, and let time pass with RunFor.
 * Apply blocks inside the server, so it goes through Driven, which moves the clock from a second
 * thread, while RunFor moves it from the calling one. Both hold the clock back until the simulated
 * tuners have delivered what is due, and give up holding it after QuietPumpMs idle passes.
 */
#include "DigitalRig.h"

#include "ToolRunner.h"
#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/SafeArray.h"
#include "dshow/devices/BdaStreamTap.h"
#include "dshow/devices/BdaTuner.h"
#include "dshow/devices/BdaTunerFaults.h"
#include "win/Clock.h"
#include "win/Thread.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace digital_test
{
namespace
{
// Real milliseconds after which a driver moves the clock although a tuner has not delivered: a
// pump whose wait began just after an advance waits for one more.
constexpr int QuietPumpMs = 200;
} // namespace

const char* const DvbsPath = "\\\\?\\pci#ven_1131&dev_7160&subsys_12345678&rev_03#4&1a2b3c4&0&00e4#{71985f48-1ca1-11d3-"
                             "9cc8-00c04f7971e0}\\{3cfd7f6a-0001-4b28-9b2e-a1f0e0c0d001}";
// The tests name this tuner by its path throughout: for stream faults, the stream tap, unplugging,
// and the device removal message.
const char* const DvbtPath =
    "\\\\?\\usb#vid_2040&pid_5500#0000104857#{71985f48-1ca1-11d3-9cc8-00c04f7971e0}\\{3cfd7f6a-"
    "0002-4b28-9b2e-a1f0e0c0d002}";
const char* const DvbcPath = "\\\\?\\pci#ven_1131&dev_7146&subsys_00011822&rev_01#4&2b3c4d5&0&00e8#{71985f48-1ca1-11d3-"
                             "9cc8-00c04f7971e0}\\{3cfd7f6a-0003-4b28-9b2e-a1f0e0c0d003}";
const char* const AtscPath =
    "\\\\?\\usb#vid_2040&pid_7070#0000204857#{71985f48-1ca1-11d3-9cc8-00c04f7971e0}\\{3cfd7f6a-"
    "0004-4b28-9b2e-a1f0e0c0d004}";

std::string NetworksFile(const char* name)
{
    return std::string(QEL_NETWORKS_DIR) + "/" + name;
}

std::string Text(const std::function<HRESULT(BSTR*)>& get)
{
    // Stays null when the getter fails without writing to it, which then reads as "<null>"; the
    // HRESULT itself is dropped.
    BSTR text = nullptr;
    get(&text);
    std::string result = text ? com::BstrToString(text) : std::string("<null>");
    SysFreeString(text);
    return result;
}

// Compares every field, the order of the languages included, whereas operator< looks at the name
// alone.
bool ServiceRecord::operator==(const ServiceRecord& o) const
{
    return Name == o.Name && Provider == o.Provider && Type == o.Type && Scrambled == o.Scrambled &&
           Languages == o.Languages && Teletext == o.Teletext && Video == o.Video;
}

// Name A, provider B, type 1 with video and the language deu gives "A (B) type 1 video audio deu".
std::string Describe(const ServiceRecord& s)
{
    std::ostringstream text;
    text << s.Name << " (" << s.Provider << ") type " << s.Type << (s.Scrambled ? " scrambled" : "")
         << (s.Video ? " video" : "") << (s.Teletext ? " teletext" : "") << " audio";
    for (const std::string& l : s.Languages)
        text << " " << l;
    return text.str();
}

ByteArray::ByteArray(std::vector<BYTE> values)
    : FArray(SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(values.size())))
{
    // SafeArrayPutElement copies each byte, so the array does not depend on the vector afterwards.
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i)
        SafeArrayPutElement(FArray, &i, &values[static_cast<std::size_t>(i)]);
}

ByteArray::~ByteArray()
{
    SafeArrayDestroy(FArray);
}

DigitalRig::DigitalRig()
{
    // Remembered because only a successful call, S_FALSE included, may be balanced by
    // CoUninitialize.
    FComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    // Registration has to precede CoCreateInstance, which finds the server by its class id. Root
    // and Clock are members and so already exist here.
    const testing_support::ToolResult registered = testing_support::RunTool({QEL_REGSVR, QEL_DTV_SERVER});
    EXPECT_EQ(registered.ExitCode, 0) << registered.Out << registered.Err;
    EXPECT_EQ(CoCreateInstance(CLSID_CVantorDTV, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&Server)), S_OK);
    // Device and Ts stay null in this case, and InitTuner then returns false.
    if (!Server)
        return;
    Server->QueryInterface(IID_PPV_ARGS(&Device));
    Server->QueryInterface(IID_PPV_ARGS(&Ts));
    BSTR path = com::StringToBstr(LogPath());
    Device->put_logFilePath(path);
    SysFreeString(path);
    Device->put_logFileEnabled(VARIANT_TRUE);
}

DigitalRig::~DigitalRig()
{
    if (Device)
        Device->StopDevice();
    // The interfaces are released by hand because the members' own destructors run only after this
    // body, and so after CoUninitialize.
    Ts = nullptr;
    Device = nullptr;
    Server = nullptr;
    // Faults and taps are set through free functions, outside the rig; left in place they would
    // carry over to the next test, and a tap may refer to locals of the finished one.
    dshow::devices::ClearBdaTunerFaults();
    dshow::devices::ClearBdaStreamTaps();
    if (FComInitialized)
        CoUninitialize();
}

bool DigitalRig::InitTuner(LONG standard)
{
    if (!Device || FAILED(Device->DetectDevices()))
        return false;
    ULONG count = 0;
    Device->get_deviceCount(&count);
    for (ULONG i = 0; i < count; ++i)
    {
        // The type read below is that of the device selected here, so the selection comes first.
        // On a match the device stays selected for InitDevice.
        Device->put_deviceNum(i);
        LONG type = 0;
        Server->get_digitalTVType(&type);
        if (type == standard)
            return SUCCEEDED(Device->InitDevice());
    }
    return false;
}

void DigitalRig::SelectItem(LONG standard, LONG item)
{
    VARIANT_BOOL loaded = VARIANT_FALSE;
    switch (standard)
    {
    case DTV_TYPE_DVBS:
    {
        ComPtr<IDVBSSettings> s;
        Server->GetDVBSInterface(&s);
        BSTR path = com::StringToBstr(NetworksFile("DVBS_transponders.xml"));
        s->LoadTranspondersInfoXML(path, &loaded);
        SysFreeString(path);
        s->put_satelliteNum(0);
        // Universal LNB values in kHz: a transponder at 12000000 lies above the 11700000 switch,
        // so the high oscillator brings it down to 12000000 - 10600000 = 1400000.
        s->put_antennaLNBLowBand(9750000);
        s->put_antennaLNBHighBand(10600000);
        s->put_antennaLNBHiLoSwitch(11700000);
        s->put_transponderNum(item);
        break;
    }
    case DTV_TYPE_DVBT:
    case DTV_TYPE_DVBC:
    case DTV_TYPE_ATSC:
    {
        // The three standards share this interface and differ only in the file loaded.
        ComPtr<IDVBTSettings> s;
        Server->GetDVBTInterface(&s);
        BSTR path = com::StringToBstr(NetworksFile(standard == DTV_TYPE_DVBT   ? "DVBT_networks.xml"
                                                   : standard == DTV_TYPE_DVBC ? "DVBC_networks.xml"
                                                                               : "ATSC_networks.xml"));
        s->LoadNetworksInfoXML(path, &loaded);
        SysFreeString(path);
        s->put_providerNum(0);
        s->put_networkNum(item);
        break;
    }
    default:
        break;
    }
    // Also fails for an unknown standard, since nothing has set the flag then.
    EXPECT_EQ(loaded, VARIANT_TRUE);
}

HRESULT DigitalRig::Apply()
{
    HRESULT hr = E_FAIL;
    Driven([&] { hr = Device->ApplyDeviceSettings(); });
    return hr;
}

void DigitalRig::Driven(const std::function<void()>& call)
{
    // The clock moves while this thread sleeps (the wait for service information sleeps between
    // its passes), up to the end of its sleep, and once the tuners delivered what is due: the wait
    // sees every step of the clock. A thread busy or blocked otherwise for long (200 ms) gets the
    // clock moved all the same.
    std::atomic<bool> done{false};
    // Taken here because inside the lambda it would be the driver's own id.
    const DWORD caller = GetCurrentThreadId();
    std::thread driver([&] {
        int idle = 0;
        while (!done)
        {
            const ULONGLONG now = GetTickCount64();
            const ULONGLONG deadline = WinKernel::SleepDeadline(caller);
            // Never steps past the caller's wake-up: with 25 ms left to sleep the steps are 10, 10
            // and 5. A caller that is not sleeping gives 0 until 200 idle passes have gone by,
            // then 10.
            const ULONGLONG step = deadline > now        ? std::min<ULONGLONG>(deadline - now, 10)
                                   : idle >= QuietPumpMs ? 10
                                                         : 0;
            if (step && (dshow::devices::BdaTuner::StreamsCaughtUp() || idle >= QuietPumpMs))
            {
                Clock.Advance(step);
                idle = 0;
            }
            else
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++idle;
            }
        }
    });
    call();
    // The driver's loop ends on this flag alone, so it must be set before the join.
    done = true;
    driver.join();
}

void DigitalRig::RunFor(ULONGLONG ms)
{
    int idle = 0;
    // Counts fake milliseconds in steps of 20, so other values round up: 1010 takes 51 steps and
    // passes 1020.
    for (ULONGLONG passed = 0; passed < ms;)
    {
        if (dshow::devices::BdaTuner::StreamsCaughtUp() || idle >= QuietPumpMs)
        {
            Clock.Advance(20);
            passed += 20;
            idle = 0;
        }
        else
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++idle;
        }
    }
    // What is due has been delivered (a pump caught in a late wait has delivered it too).
    for (int i = 0; i < 5000 && !dshow::devices::BdaTuner::StreamsCaughtUp(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<ServiceRecord> DigitalRig::Services()
{
    std::vector<ServiceRecord> services;
    LONG count = 0;
    Ts->get_channelsCount(&count);
    for (LONG i = 0; i < count; ++i)
    {
        ServiceRecord s;
        // Acts as a cursor: the getters below answer for this service. It is left on the last one,
        // so callers set it again before reading.
        Ts->put_channelNum(i);
        BSTR text = nullptr;
        Ts->get_channelName(&text);
        s.Name = com::BstrToString(text);
        SysFreeString(text);
        // Cleared after the free, so that a getter which writes nothing cannot leave the old
        // pointer to be freed twice.
        text = nullptr;
        Ts->get_channelProviderName(&text);
        s.Provider = com::BstrToString(text);
        SysFreeString(text);
        Ts->get_channelServiceType(&s.Type);
        VARIANT_BOOL scrambled = VARIANT_FALSE;
        Ts->get_channelScrambled(&scrambled);
        s.Scrambled = scrambled != VARIANT_FALSE;
        LONG pid = 0;
        Ts->get_channelTeletextPID(&pid);
        // PID 0 belongs to the program association table in a transport stream, so it can stand
        // for "no such stream".
        s.Teletext = pid != 0;
        Ts->get_channelVideoPID(&pid);
        s.Video = pid != 0;
        LONG audio = 0;
        Ts->get_channelAudioStreamsCount(&audio);
        for (LONG a = 0; a < audio; ++a)
        {
            Ts->put_channelAudioStreamIndex(a);
            text = nullptr;
            Ts->get_channelAudioStreamName(&text);
            s.Languages.push_back(com::BstrToString(text));
            SysFreeString(text);
        }
        services.push_back(s);
    }
    return services;
}

// Both numbers are positions counted from 0: SelectService(0, 1) takes the first service with its
// second audio stream.
void DigitalRig::SelectService(BYTE service, BYTE audio)
{
    ByteArray services({service});
    ByteArray audios({audio});
    EXPECT_EQ(Ts->SetPreviewChannels(services.Get(), audios.Get()), S_OK);
    EXPECT_EQ(Ts->SetCaptureChannels(services.Get(), audios.Get()), S_OK);
}

LONG DigitalRig::LastError()
{
    LONG number = 0;
    BSTR text = nullptr;
    Device->GetLastError(&number, &text);
    SysFreeString(text);
    return number;
}

std::string DigitalRig::LogText() const
{
    // Opened afresh on each call; a log that does not exist yet reads as an empty string.
    std::ifstream in(LogPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace digital_test
