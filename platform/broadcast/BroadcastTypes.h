#pragma once
// The data model of the simulated hardware and air: what the description file holds once read.
#include <cstdint>
#include <string>
#include <vector>

namespace broadcast
{
enum class Standard
{
    DVBS,
    DVBT,
    DVBC,
    ATSC,
};

// Polarisation values as the tuning layer numbers them.
enum class Polarisation : int
{
    NotSet = -1,
    LinearH = 1,
    LinearV = 2,
    CircularL = 3,
    CircularR = 4,
};

enum class ServiceKind
{
    Television,
    Radio,
    Data,
};

// What a device is: an analog capture card of one of the four stream kinds, its companion audio
// capture device, a capture device that is no TV tuner, or a digital tuner.
enum class DeviceKind
{
    AnalogTuner,
    AudioCapture,
    Camera,
    DigitalTuner,
};

// The stream an analog capture card delivers (values as the analog catalogue numbers them).
enum class AnalogDeviceType : int
{
    Unknown = 0,
    MPEG2_PS = 1,
    MPEG2_TS = 2,
    NOSTREAM_AUDIO_NORMAL = 3,
    NOSTREAM_AUDIO_NONE = 4,
};

struct DeviceInfo
{
    DeviceKind Kind = DeviceKind::Camera;
    AnalogDeviceType AnalogType = AnalogDeviceType::Unknown;
    Standard DigitalStandard = Standard::DVBT; // digital tuners only
    std::string FriendlyName;
    std::string VendorText;                // empty when the device has none
    std::string ModelText;                 // empty when the device has none
    std::string Description;               // empty when the device has none
    std::string DevicePath;                // as the system reports it; unique among devices
    int CountryCode = 0;                   // analog tuners: channel plan used by default
    std::vector<std::string> VideoFormats; // analog tuners: "PAL_B", "NTSC_M", ...
    std::string AudioDeviceName;           // NOSTREAM_AUDIO_NONE: its separate audio device
    std::vector<std::string> AudioInputs;  // audio capture devices: input pin names
};

struct ServiceInfo
{
    uint16_t ServiceId = 0; // program number
    std::string Name;
    std::string Provider;
    ServiceKind Kind = ServiceKind::Television;
    std::vector<std::string> Languages; // one audio stream per language (ISO 639-2)
    bool Teletext = false;
    bool Scrambled = false;
    std::string Schedule;         // name of the programme schedule, empty for none
    bool SendsEitSchedule = true; // DVB: false when only the present and following events are sent
    int MajorChannel = 0;         // ATSC virtual channel
    int MinorChannel = 0;
    // Packet identifiers, assigned when the description is read.
    uint16_t PmtPid = 0;
    uint16_t VideoPid = 0; // 0 for radio and data services
    std::vector<uint16_t> AudioPids;
    uint16_t TeletextPid = 0;
    uint16_t DataPid = 0;
    uint16_t PcrPid = 0;
};

struct MultiplexInfo
{
    Standard Std = Standard::DVBT;
    uint32_t FrequencyKHz = 0;
    Polarisation Pol = Polarisation::NotSet; // DVB-S
    int SymbolRate = 0;                      // DVB-S/DVB-C, ksymbols/s
    int BandwidthMHz = 0;                    // DVB-T
    int Qam = 0;                             // DVB-C
    int PhysicalChannel = 0;                 // ATSC
    uint16_t TransportStreamId = 0;
    uint16_t NetworkId = 0; // network this multiplex belongs to
    std::string NetworkName;
    int StrengthDb = -100;
    int Quality = 0;
    bool Locks = true;    // false: a carrier is present, too weak to lock
    bool SendsSdt = true; // DVB: false when the multiplex carries no SDT (its services have no names)
    std::vector<ServiceInfo> Services;
    // ATSC: positions in Services in the order the channel table lists them (the PAT keeps the
    // order of Services).
    std::vector<std::size_t> ChannelOrder;
};

struct ProgrammeText
{
    std::string Language; // ISO 639-2
    std::string Title;
    std::string Description;
    std::string ExtendedDescription; // the longer text of the guide's schedule; empty for none
};

struct ScheduleInfo
{
    std::string Name;
    int Days = 0;
    int DurationMinutes = 60;
    std::vector<std::vector<ProgrammeText>> Programmes; // each programme in several languages
};

struct AnalogChannelInfo
{
    int CountryCode = 0;
    int Number = 0;
    std::string Name;
    std::string VideoStandard; // "PAL_B", "NTSC_M", ...
    uint32_t VideoFrequencyHz = 0;
    int StrengthDb = -100;
    int Quality = 0;
};

// The universal LNB of the dish: oscillators and the band switch in kHz.
struct LnbInfo
{
    uint32_t LowKHz = 9750000;
    uint32_t HighKHz = 10600000;
    uint32_t SwitchKHz = 11700000;
};

struct AirInfo
{
    LnbInfo Lnb;
    std::vector<MultiplexInfo> Multiplexes;
    std::vector<ScheduleInfo> Schedules;
    std::vector<AnalogChannelInfo> AnalogChannels;
};

const char* StandardName(Standard s); // "DVB-S", "DVB-T", "DVB-C", "ATSC"
} // namespace broadcast
