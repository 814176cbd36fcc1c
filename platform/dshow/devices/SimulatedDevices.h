#pragma once
// The device directory over the simulated hardware (broadcast::DeviceSet and the air): what the
// system device enumerator lists, by category, from the devices plugged in now.
//
//   CLSID_VideoInputDeviceCategory  the analog cards and the camera
//   CLSID_AudioInputDeviceCategory  the audio capture devices
//   AM_KSCATEGORY_CROSSBAR          "<card> Crossbar" of every analog card
//   AM_KSCATEGORY_TVTUNER           "<card> TV Tuner" of every analog card
//   AM_KSCATEGORY_TVAUDIO           "<card> TV Audio" of every analog card with sound
//   KSCATEGORY_ENCODER              "<card> MPEG Encoder" of every program-stream card
//   KSCATEGORY_BDA_NETWORK_TUNER    the digital tuners
//   KSCATEGORY_BDA_RECEIVER_COMPONENT  the receiver component of every DVB-S tuner ("... Capture"),
//                                   then the system's "BDA Slip De-Framer" and "BDA MPE Filter"
//   KSCATEGORY_BDA_TRANSPORT_INFORMATION  the system's "BDA MPEG2 Transport Information Filter"
//   KSCATEGORY_IP_SINK              the system's "BDA IP Sink"
// Other categories are empty. The filters of one card share one AnalogCard; a card that was
// pulled out is replaced by a new one when its device comes back and is bound again; so are the
// tuner and receiver filters of a digital tuner, which share one BdaTuner.
//
// The library installs one over the process's devices (the broadcast description) when it loads;
// a test can install one over its own DeviceSet.

#include "broadcast/Air.h"
#include "broadcast/DeviceSet.h"
#include "dshow/devices/AnalogCard.h"
#include "dshow/devices/BdaTuner.h"
#include "dshow/graph/DeviceDirectory.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace dshow::devices
{
class SimulatedDevices : public DeviceDirectory, public std::enable_shared_from_this<SimulatedDevices>
{
public:
    // Over the process's devices and air (DeviceSet::Instance, Air::Instance), read when first used.
    SimulatedDevices();
    SimulatedDevices(broadcast::DeviceSet& devices, std::shared_ptr<const broadcast::Air> air);

    std::vector<DeviceEntry> Devices(const GUID& category) override;

    // The card of an analog device (or camera), shared by its filters.
    std::shared_ptr<AnalogCard> Card(const broadcast::DeviceInfo& device);
    // The tuner of a digital device, shared by its filters.
    std::shared_ptr<BdaTuner> Tuner(const broadcast::DeviceInfo& device);

private:
    // False when the process's description cannot be read (then there are no devices).
    bool Resolve();
    template <class Filter>
    DeviceEntry Entry(const broadcast::DeviceInfo& device, std::vector<std::pair<std::string, std::string>> properties);
    template <class Filter>
    DeviceEntry TunerEntry(const broadcast::DeviceInfo& device,
                           std::vector<std::pair<std::string, std::string>> properties);
    void AddBdaEntries(const GUID& category, std::vector<DeviceEntry>& entries);
    std::optional<broadcast::DeviceInfo> AudioDeviceOf(const broadcast::DeviceInfo& card) const;
    std::optional<broadcast::DeviceInfo> CardOfAudioDevice(const broadcast::DeviceInfo& audio) const;

    std::mutex FLock; // guarded by FLock: FDevices, FAir (once set), FCards, FTuners
    broadcast::DeviceSet* FDevices = nullptr;
    std::shared_ptr<const broadcast::Air> FAir;
    std::map<std::string, std::weak_ptr<AnalogCard>> FCards;
    std::map<std::string, std::weak_ptr<BdaTuner>> FTuners;
};
} // namespace dshow::devices
