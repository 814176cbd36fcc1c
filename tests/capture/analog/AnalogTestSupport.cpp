/*
 * Drives the analog capture engine against simulated cards, pulling them out, plugging them back
 * in and reading the capture log as it grows. DetectedEngine has to run before NewLog, WholeLog or
 * Position, because it creates the engine and sets the log path they use. Unplug remembers each
 * removed path in FUnplugged, from which Plug takes it again; TearDown puts back what remains,
 * since the device set is reached through one shared instance.
 */
#include "AnalogTestSupport.h"

#include "broadcast/DeviceSet.h"
#include "com/Apartment.h"
#include "dshow/devices/CardFaults.h"
#include "support/WithheldDeadline.h"
#include "win/DeviceNotification.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace analog_test
{
const Card PsCard{"Vexo Encorder 250 MPEG Capture", "Vexo Encorder 250"};
const Card TsCard{"Lumatek TS Capture", "Lumatek TV-TS 7"};
const Card RawCard{"Kestrel WDM Video Capture", "Kestrel Analog TV"};
const Card UyvyCard{"Compro VideoMate Live Source", "Compro VideoMate Live Source"};
const Card Camera{"Brindle Desk Camera", "Brindle Desk Camera"};

// The device list is cached on the first call, so a card's path can still be looked up after it
// was pulled out. An unknown name fails the test but returns an empty path, and the caller runs
// on.
std::string DevicePath(const std::string& friendlyName)
{
    // Read once while every card is plugged in.
    static const std::vector<broadcast::DeviceInfo> devices = broadcast::DeviceSet::Instance().PluggedDevices();
    for (const broadcast::DeviceInfo& device : devices)
        if (device.FriendlyName == friendlyName)
            return device.DevicePath;
    ADD_FAILURE() << "no device " << friendlyName;
    return {};
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    testing_support::WithheldDeadline limit(timeout);
    // The condition is tested before the limit, so one that already holds succeeds even with a
    // time-out of zero.
    while (!condition())
    {
        if (limit.Passed())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the "\r\n" line ends that tests search for.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<BYTE> DeviceInterfaceMessage(const GUID& interfaceClass, const std::string& path)
{
    std::vector<BYTE> message(sizeof(DEV_BROADCAST_DEVICEINTERFACE) + path.size() + 1, 0);
    auto* header = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE*>(message.data());
    header->dbcc_size = static_cast<DWORD>(message.size());
    header->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    header->dbcc_classguid = interfaceClass;
    std::memcpy(header->dbcc_name, path.c_str(), path.size() + 1);
    return message;
}

void AnalogTest::SetUp()
{
    // S_FALSE would mean that this thread had already joined COM, so only S_OK passes.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
}

void AnalogTest::TearDown()
{
    // The engine goes first, while COM is still initialised on this thread.
    FEngine.reset();
    for (const std::string& path : FUnplugged)
        broadcast::DeviceSet::Instance().Plug(path);
    dshow::devices::ClearCardFaults();
    CoUninitialize();
}

CATVTunerDevice& AnalogTest::DetectedEngine()
{
    FEngine = std::make_unique<CATVTunerDevice>();
    FLogPath = FRoot.Path() + "/engine_ATV.log";
    FEngine->SetLogFilePath(FLogPath);
    FEngine->Log().SetEnabled(true);
    FEngine->DetectDevices();
    return *FEngine;
}

std::string AnalogTest::NewLog()
{
    const std::string text = ReadFile(FLogPath);
    // A log shorter than the offset yields nothing: after 500 bytes read, a 200-byte file gives an
    // empty text and the next call starts at 200.
    const std::string added = FLogRead <= text.size() ? text.substr(FLogRead) : std::string();
    FLogRead = text.size();
    return added;
}

std::string AnalogTest::WholeLog()
{
    return ReadFile(FLogPath);
}

int AnalogTest::Position(const Card& card)
{
    for (ULONG i = 0; i < FEngine->DeviceCount(); ++i)
    {
        std::string name;
        FEngine->DeviceName(i, name);
        if (name == card.DisplayName)
            return static_cast<int>(i);
    }
    return -1;
}

void AnalogTest::Unplug(const Card& card)
{
    const std::string path = DevicePath(card.FriendlyName);
    ASSERT_TRUE(broadcast::DeviceSet::Instance().Unplug(path));
    // Reached only when the unplugging succeeded, so TearDown plugs in nothing that was never out.
    FUnplugged.push_back(path);
}

void AnalogTest::Plug(const Card& card)
{
    for (auto it = FUnplugged.begin(); it != FUnplugged.end(); ++it)
        if (broadcast::DeviceSet::Instance().Find(*it)->FriendlyName == card.FriendlyName)
        {
            ASSERT_TRUE(broadcast::DeviceSet::Instance().Plug(*it));
            // Erasing invalidates the iterator, hence the immediate return.
            FUnplugged.erase(it);
            return;
        }
    FAIL() << card.FriendlyName << " was not unplugged";
}
void ExpectInOrder(const std::string& log, const std::vector<std::string>& texts)
{
    std::size_t at = 0;
    for (const std::string& text : texts)
    {
        const std::size_t found = log.find(text, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << text << "\n" << log;
        // The search resumes behind the match, so a text listed twice must occur twice.
        at = found + text.size();
    }
}

} // namespace analog_test
