#pragma once
// The digital server as the tuner control and the program use it, on the simulated tuners and a
// test clock: registered with regsvr into a fresh test root, created by its class id, a tuner
// detected and initialised, the settings of its standard selected from the network description
// files, and calls that wait for the stream run while the clock is driven.

#include "com/ComPtr.h"
#include "common/QELVantorDevice.h"
#include "digital/IVantorDTV.h"
#include "support/ScopedTestRoot.h"
#include "win/FakeClock.h"

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace digital_test
{
extern const char* const DvbsPath;
extern const char* const DvbtPath;
extern const char* const DvbcPath;
extern const char* const AtscPath;

// A network description file of the source tree ("DVBT_networks.xml" ...).
std::string NetworksFile(const char* name);

// The text a getter hands out ("<null>" for none), freed.
std::string Text(const std::function<HRESULT(BSTR*)>& get);

// One service as the server lists it.
struct ServiceRecord
{
    std::string Name;
    std::string Provider;
    LONG Type = 0;
    bool Scrambled = false;
    std::vector<std::string> Languages;
    bool Teletext = false;
    bool Video = false;

    bool operator<(const ServiceRecord& o) const { return Name < o.Name; }
    bool operator==(const ServiceRecord& o) const;
};
std::string Describe(const ServiceRecord& s);
inline void PrintTo(const ServiceRecord& s, std::ostream* out)
{
    *out << Describe(s);
}

// A one-element array of VT_UI1 (the program's way of selecting a service); destroyed by the holder.
class ByteArray
{
public:
    explicit ByteArray(std::vector<BYTE> values);
    ~ByteArray();
    ByteArray(const ByteArray&) = delete;
    ByteArray& operator=(const ByteArray&) = delete;
    SAFEARRAY* Get() const { return FArray; }

private:
    SAFEARRAY* FArray = nullptr;
};

class DigitalRig
{
public:
    DigitalRig();
    ~DigitalRig();

    // Detects the tuners and initialises the one of the standard (DTV_TYPE_*).
    bool InitTuner(LONG standard);
    // Loads the standard's description file and selects item `item` of satellite or provider 0
    // (DVB-S with the universal LNB's values, as the LNB dialog sets them).
    void SelectItem(LONG standard, LONG item);
    // ApplyDeviceSettings while the clock is driven; the log line that ended the wait.
    HRESULT Apply();
    std::vector<ServiceRecord> Services();
    // Selects one service (and audio stream) for preview and capture, as the program does.
    void SelectService(BYTE service, BYTE audio = 0);
    // Drives the clock until `ms` more of it passed (the stream keeps pace with it).
    void RunFor(ULONGLONG ms);
    // Runs `call` on this thread while the clock is driven from another.
    void Driven(const std::function<void()>& call);

    LONG LastError();
    // The capture log written so far (the log is on from the start).
    std::string LogText() const;
    std::string LogPath() const { return Root.Path() + "/QELVantorDTV.log"; }

    testing_support::ScopedTestRoot Root;
    WinKernel::FakeClock Clock;
    ComPtr<IVantorDTV> Server;
    ComPtr<IQELVantorDevice> Device;
    ComPtr<ITransportStreamControl> Ts;

private:
    bool FComInitialized = false;
};
} // namespace digital_test
