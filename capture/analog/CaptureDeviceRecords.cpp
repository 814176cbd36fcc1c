/*
 * Implements the move-only ownership of a media-type record, so that exactly one entry frees it,
 * and two small text helpers for device types and paths.
 */
#include "analog/CaptureDeviceRecords.h"

#include "analog/IVantorATV.h"

#include <utility>

tagPinMediaType::tagPinMediaType(std::string majorTypeName, std::string subtypeName, AM_MEDIA_TYPE* mt)
    : MajorTypeName(std::move(majorTypeName)), SubtypeName(std::move(subtypeName)), MediaType(mt)
{}

tagPinMediaType::~tagPinMediaType()
{
    // Default-constructed and moved-from entries hold null and have nothing to free.
    if (MediaType)
        DeleteMediaType(MediaType);
}

tagPinMediaType::tagPinMediaType(tagPinMediaType&& other) noexcept
    : MajorTypeName(std::move(other.MajorTypeName)), SubtypeName(std::move(other.SubtypeName)),
      MediaType(std::exchange(other.MediaType, nullptr))
{}

tagPinMediaType& tagPinMediaType::operator=(tagPinMediaType&& other) noexcept
{
    // Without this test a self-move would free the record and then store the dangling pointer
    // again.
    if (this != &other)
    {
        if (MediaType)
            DeleteMediaType(MediaType);
        MajorTypeName = std::move(other.MajorTypeName);
        SubtypeName = std::move(other.SubtypeName);
        MediaType = std::exchange(other.MediaType, nullptr);
    }
    return *this;
}

namespace analog
{
const char* DeviceTypeName(BYTE type)
{
    switch (type)
    {
    case MPEG2_PS:
        return "MPEG2_PS";
    case MPEG2_TS:
        return "MPEG2_TS";
    case NOSTREAM_AUDIO_NORMAL:
        return "NOSTREAM_AUDIO_NORMAL";
    case NOSTREAM_AUDIO_NONE:
        return "NOSTREAM_AUDIO_NONE";
    // Includes 0, the value a new tagCaptureDevice starts with.
    default:
        return "UNKNOWN";
    }
}

std::string LowerAscii(std::string text)
{
    // For example 'C' is 67 - 65 + 97 = 99, 'c'; bytes outside A-Z stay as they are.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace analog
