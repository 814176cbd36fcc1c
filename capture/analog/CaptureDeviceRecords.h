#pragma once
// The records of the analog device catalogue: one filter found through the system device
// enumerator (tagCaptureDevice), its pins (tagCapturePin) and the media types each pin offers
// (tagPinMediaType). A media-type entry owns the record the pin's enumerator allocated and frees
// it with the platform's rule (DeleteMediaType). Devices are held by shared pointers: the engine
// keeps the record whose formats are in force, so a removal from a list never frees a format the
// graph or a caller still uses.

#include "com/ComPtr.h"
#include "dshow/graph/AmMediaType.h"
#include "dshow/graph/DeviceEnumInterfaces.h"

#include <memory>
#include <string>
#include <vector>

struct tagPinMediaType
{
    tagPinMediaType() = default;
    // Takes ownership of mt.
    tagPinMediaType(std::string majorTypeName, std::string subtypeName, AM_MEDIA_TYPE* mt);
    ~tagPinMediaType();
    tagPinMediaType(tagPinMediaType&& other) noexcept;
    tagPinMediaType& operator=(tagPinMediaType&& other) noexcept;
    tagPinMediaType(const tagPinMediaType&) = delete;
    tagPinMediaType& operator=(const tagPinMediaType&) = delete;

    std::string MajorTypeName;
    std::string SubtypeName;
    AM_MEDIA_TYPE* MediaType = nullptr;
};

struct tagCapturePin
{
    ULONG Index = 0; // position among the filter's pins of its direction, in the filter's order
    std::string Name;
    std::vector<tagPinMediaType> MediaTypes;
    GUID Category = GUID_NULL;
};

// Directions of EnumeratePins.
constexpr int PIN_LIST_INPUT = 0;
constexpr int PIN_LIST_OUTPUT = 1;

struct tagCaptureDevice
{
    ComPtr<IMoniker> Moniker;
    std::string DisplayName;
    std::string DevicePath; // lower-cased
    std::vector<tagCapturePin> InputPins;
    std::vector<tagCapturePin> OutputPins; // the capture pin, when there is one, first
    BYTE DeviceType = 0;
};

using CaptureDeviceList = std::vector<std::shared_ptr<tagCaptureDevice>>;

namespace analog
{
// "UNKNOWN", "MPEG2_PS", "MPEG2_TS", "NOSTREAM_AUDIO_NORMAL", "NOSTREAM_AUDIO_NONE".
const char* DeviceTypeName(BYTE type);
// Lower-cases ASCII letters only (device paths compare byte-wise).
std::string LowerAscii(std::string text);
} // namespace analog
