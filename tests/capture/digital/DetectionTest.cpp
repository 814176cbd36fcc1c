// Detection of the simulated tuners: the standard each one serves, the tuner-type mask, friendly
// names, the ids read from device paths (short ones too), the server's tuning spaces created once
// in the machine hive and found again by another process, and tuners pulled out and plugged in.
#include <gtest/gtest.h>

#include "DigitalRig.h"
#include "broadcast/DeviceSet.h"
#include "com/Apartment.h"
#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "digital/CBDADeviceList.h"
#include "dshow/bda/BdaGuids.h"
#include "dshow/bda/TuningInterfaces.h"
#include "dshow/graph/DeviceGuids.h"
#include "support/ChildProcess.h"
#include "win/DeviceNotification.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace digital_test;

namespace
{
struct Listed
{
    std::string Name;
    LONG Standard;
};

std::vector<Listed> ListedTuners(DigitalRig& rig)
{
    std::vector<Listed> listed;
    ULONG count = 0;
    rig.Device->get_deviceCount(&count);
    for (ULONG i = 0; i < count; ++i)
    {
        rig.Device->put_deviceNum(i);
        BSTR name = nullptr;
        rig.Device->get_deviceName(&name);
        LONG standard = 0;
        rig.Server->get_digitalTVType(&standard);
        listed.push_back({com::BstrToString(name), standard});
        SysFreeString(name);
    }
    return listed;
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::vector<BYTE> TunerMessage(const std::string& path)
{
    std::vector<BYTE> message(sizeof(DEV_BROADCAST_DEVICEINTERFACE) + path.size() + 1, 0);
    auto* header = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE*>(message.data());
    header->dbcc_size = static_cast<DWORD>(message.size());
    header->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    header->dbcc_classguid = KSCATEGORY_BDA_NETWORK_TUNER;
    std::memcpy(header->dbcc_name, path.c_str(), path.size() + 1);
    return message;
}

struct Change
{
    ULONG Result = 0, Action = 0, Index = 99;
};

Change DeviceChange(DigitalRig& rig, WPARAM what, const std::string& path)
{
    std::vector<BYTE> message = TunerMessage(path);
    Change change;
    EXPECT_EQ(rig.Device->OnDeviceChange(what, reinterpret_cast<LPARAM>(message.data()), &change.Result, &change.Action,
                                         &change.Index),
              S_OK);
    return change;
}

// The second process: the server registered by the first, its tuners detected into its own log.
QEL_CHILD_MAIN(DetectAgain)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 2;
    int result = 3;
    {
        ComPtr<IQELVantorDevice> device;
        if (SUCCEEDED(CoCreateInstance(CLSID_CVantorDTV, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&device))))
        {
            BSTR path = com::StringToBstr(args.at(0));
            device->put_logFilePath(path);
            SysFreeString(path);
            device->put_logFileEnabled(VARIANT_TRUE);
            ULONG count = 0;
            result = SUCCEEDED(device->DetectDevices()) && SUCCEEDED(device->get_deviceCount(&count)) && count == 4 ? 0
                                                                                                                    : 4;
        }
    }
    CoUninitialize();
    return result;
}
} // namespace

TEST(DigitalDetection, FourTunersWithTheirStandardsAndTheMaskKeepsOnlyItsOwn)
{
    DigitalRig rig;
    // regsvr entered the class under its program id.
    CLSID byName{};
    ASSERT_EQ(CLSIDFromProgID("QELVantorDTV.VantorDTV", &byName), S_OK);
    EXPECT_TRUE(byName == CLSID_CVantorDTV);
    ASSERT_EQ(rig.Device->DetectDevices(), S_OK);
    const std::vector<Listed> all = ListedTuners(rig);
    ASSERT_EQ(all.size(), 4u);
    const LONG standards[] = {DTV_TYPE_DVBS, DTV_TYPE_DVBT, DTV_TYPE_DVBC, DTV_TYPE_ATSC};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(all[i].Standard, standards[i]) << all[i].Name;
    // The DVB-T and DVB-C tuners share the friendly name "Digital TV Tuner": both stay listed, named
    // by vendor and model.
    EXPECT_EQ(all[1].Name, "Tervane Wavelet T");
    EXPECT_EQ(all[2].Name, "Tervane Wavelet C");
    const std::string log = rig.LogText();
    EXPECT_NE(log.find("Detected DVBC tuner #2: " + all[2].Name + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Detected ATSC tuner #3: "), std::string::npos);

    rig.Server->put_deviceMask(0x08);
    ASSERT_EQ(rig.Device->DetectDevices(), S_OK);
    const std::vector<Listed> masked = ListedTuners(rig);
    ASSERT_EQ(masked.size(), 1u);
    EXPECT_EQ(masked[0].Standard, DTV_TYPE_DVBT);
}

TEST(DigitalDetection, IdsAreReadFromDevicePathsWithinTheirLength)
{
    struct Row
    {
        const char* Path;
        const char* Vendor;
        const char* Device;
        const char* SubsystemVendor;
        const char* Subsystem;
    };
    const Row rows[] = {
        {"\\\\?\\pci#ven_1131&dev_7160&subsys_12345678&rev_03#4&1a2b", "1131", "7160", "5678", "1234"},
        {"\\\\?\\usb#vid_2040&pid_5500#0000104857", "2040", "5500", "", ""},
        // Both searches are made in a PCI path only; a USB path's leftovers are emptied.
        {"\\\\?\\usb#vid_2040&subsys_1", "2040", "", "", ""},
        // Paths that end inside an id: what is there, never a read past the end.
        {"pci#ven_11", "11", "", "", ""},
        {"pci#ven_1131&dev_", "1131", "", "", ""},
        {"pci#subsys_123456", "", "", "56", "1234"},
        {"usb#vid_", "", "", "", ""},
        {"root#media#0000", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const Row& row : rows)
    {
        tagBDATunerDevice record;
        record.devicePath = row.Path;
        CBDADeviceList::ParseDevicePath(record);
        EXPECT_EQ(record.vendorId, row.Vendor) << row.Path;
        EXPECT_EQ(record.deviceId, row.Device) << row.Path;
        EXPECT_EQ(record.subsystemVendorId, row.SubsystemVendor) << row.Path;
        EXPECT_EQ(record.subsystemId, row.Subsystem) << row.Path;
    }
}

TEST(DigitalDetection, TuningSpacesAreCreatedOnceAndFoundAgainByAnotherProcess)
{
    DigitalRig rig;
    ASSERT_EQ(rig.Device->DetectDevices(), S_OK);
    ASSERT_EQ(rig.Device->DetectDevices(), S_OK);
    const std::string log = rig.LogText();
    for (const char* name : {"QEL-ATSC", "QEL-DVB-S", "QEL-DVB-T", "QEL-DVB-C"})
        EXPECT_EQ(Occurrences(log, std::string("Create \"") + name + "\" tuning space."), 1u) << name;

    const std::string childLog = rig.Root.Path() + "/second.log";
    EXPECT_EQ(testing_support::RunChild("DetectAgain", {childLog}), 0);
    std::ifstream in(childLog, std::ios::binary);
    const std::string second((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(second.find("Detected DVBT tuner #1"), std::string::npos) << second;
    EXPECT_EQ(second.find("tuning space."), std::string::npos) << second;

    ComPtr<ITuningSpaceContainer> container;
    ASSERT_EQ(CoCreateInstance(CLSID_SystemTuningSpaces, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&container)),
              S_OK);
    LONG count = 0;
    container->get_Count(&count);
    EXPECT_EQ(count, 4);
}

// Programs that start together on a machine with no tuning spaces stored all look them up, miss
// them and store them: the ones whose store comes second take the space stored first instead of
// leaving their digital tuners out.
TEST(DigitalDetection, ProgramsStartingTogetherAllKeepTheirTuners)
{
    DigitalRig rig;
    ComPtr<ITuningSpaceContainer> container;
    ASSERT_EQ(CoCreateInstance(CLSID_SystemTuningSpaces, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&container)),
              S_OK);
    LONG count = -1;
    container->get_Count(&count);
    ASSERT_EQ(count, 0);
    const auto logOf = [&](std::size_t child) {
        return rig.Root.Path() + "/together" + std::to_string(child) + ".log";
    };
    std::vector<pid_t> children;
    for (std::size_t child = 0; child < 8; ++child)
        children.push_back(testing_support::SpawnChild("DetectAgain", {logOf(child)}));
    for (std::size_t child = 0; child < children.size(); ++child)
    {
        if (testing_support::WaitChildFor(children[child], 300) == 0)
            continue;
        std::ifstream in(logOf(child), std::ios::binary);
        ADD_FAILURE() << "a program left its tuners out:\n" << std::string(std::istreambuf_iterator<char>(in), {});
    }
    container->get_Count(&count);
    EXPECT_EQ(count, 4);
}

TEST(DigitalDetection, TunersPulledOutAndPluggedInAreMatchedByDevicePath)
{
    DigitalRig rig;
    ASSERT_EQ(rig.Device->DetectDevices(), S_OK);
    const std::string name = ListedTuners(rig)[2].Name;
    broadcast::DeviceSet& devices = broadcast::DeviceSet::Instance();

    // The DVB-C tuner goes; the DVB-T tuner of the same name stays.
    ASSERT_TRUE(devices.Unplug(DvbcPath));
    Change removed = DeviceChange(rig, DBT_DEVICEREMOVECOMPLETE, DvbcPath);
    EXPECT_EQ(removed.Result, 1u);
    EXPECT_EQ(removed.Action, 2u);
    EXPECT_EQ(removed.Index, 2u);
    ASSERT_EQ(ListedTuners(rig).size(), 3u);
    EXPECT_EQ(ListedTuners(rig)[1].Standard, DTV_TYPE_DVBT);
    EXPECT_NE(rig.LogText().find("Device REMOVED: #2 - " + name), std::string::npos);

    // A swap: the DVB-T tuner goes unnoticed while the DVB-C one comes back. The counts agree, the
    // paths do not: the DVB-C tuner is added.
    ASSERT_TRUE(devices.Unplug(DvbtPath));
    devices.Plug(DvbcPath);
    Change added = DeviceChange(rig, DBT_DEVICEARRIVAL, DvbcPath);
    EXPECT_EQ(added.Action, 1u);
    EXPECT_EQ(added.Index, 3u);
    std::vector<Listed> listed = ListedTuners(rig);
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[3].Standard, DTV_TYPE_DVBC);

    // An arrival of a tuner already listed adds nothing; a removal that matches nothing clears the
    // last error all the same.
    EXPECT_EQ(DeviceChange(rig, DBT_DEVICEARRIVAL, DvbcPath).Action, 0u);
    ComPtr<IUnknown> none;
    rig.Device->GetControlInterface(99, &none);
    ASSERT_NE(rig.LastError(), 0);
    Change unknown = DeviceChange(rig, DBT_DEVICEREMOVECOMPLETE, "\\\\?\\usb#vid_ffff&pid_0000#1");
    EXPECT_EQ(unknown.Action, 0u);
    EXPECT_EQ(rig.LastError(), 0);
    devices.Plug(DvbtPath);
}
