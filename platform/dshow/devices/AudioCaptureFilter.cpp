/*
 * Builds one input pin per entry in the audio device's input list plus a single capture pin, and
 * ties the filter's availability to that device being plugged in.
 */
#include "dshow/devices/AudioCaptureFilter.h"

#include "dshow/analog/PropertyPageIds.h"
#include "dshow/devices/AudioCapturePin.h"
#include "dshow/devices/AudioInputPin.h"
#include "dshow/graph/GraphErrors.h"

namespace dshow::devices
{
AudioCaptureFilter::AudioCaptureFilter(std::shared_ptr<AnalogCard> card)
    : DeviceFilter(std::move(card), {CLSID_AudioInputMixerProperties})
{
    const auto& audio = Card().AudioDevice();
    LONG index = 0;
    if (audio)
        for (const std::string& input : audio->AudioInputs)
            AddPin<AudioInputPin>(CardPtr(), input, index++);
    // The check runs again for every step with sound, so switching input 0 or pulling the device
    // out changes a stream already running.
    AddPin<AudioCapturePin>(CardPtr(), "Capture", [card = CardPtr()] {
        return card->AudioDevicePlugged() && card->Settings().AudioInputEnabled(0);
    });
}

HRESULT AudioCaptureFilter::Check() const
{
    return Card().AudioDevicePlugged() ? S_OK : E_DEVICE_NOT_CONNECTED;
}
} // namespace dshow::devices
