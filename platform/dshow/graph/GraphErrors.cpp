/*
 * Turns result codes into message texts. ErrorText searches a constant table and falls back to
 * com::HResultMessage for codes that are not in it. AMGetErrorText puts the same text into a
 * caller's buffer, cut to fit.
 */
#include "dshow/graph/GraphErrors.h"

#include <cstring>

namespace
{
// Text points to a string literal, so entries own nothing and need no freeing.
struct TextEntry
{
    HRESULT Code;
    const char* Text;
};

// Searched from the top, so an entry's place matters only if a code is listed twice. Success codes
// such as VFW_S_DUPLICATE_NAME have texts too. A new code without an entry here gets whatever the
// fallback says.
constexpr TextEntry GraphTexts[] = {
    {VFW_E_INVALIDMEDIATYPE, "An invalid media type was specified."},
    {VFW_E_INVALIDSUBTYPE, "An invalid media subtype was specified."},
    {VFW_E_ALREADY_CONNECTED, "The operation could not be performed because the pin is already connected."},
    {VFW_E_NO_ACCEPTABLE_TYPES, "No combination of media types was found to make the connection."},
    {VFW_E_INVALID_DIRECTION, "The two pins have the same direction."},
    {VFW_E_NOT_CONNECTED, "The operation cannot be performed because the pins are not connected."},
    {VFW_E_NO_ALLOCATOR, "No sample buffer allocator is available."},
    {VFW_E_RUNTIME_ERROR, "A run-time error occurred."},
    {VFW_E_BUFFER_NOTSET, "No buffer space has been set."},
    {VFW_E_BUFFER_OVERFLOW, "The buffer is not big enough."},
    {VFW_E_BADALIGN, "An invalid alignment was specified."},
    {VFW_E_ALREADY_COMMITTED, "Cannot change allocated memory while the filter is active."},
    {VFW_E_BUFFERS_OUTSTANDING, "One or more buffers are still active."},
    {VFW_E_NOT_COMMITTED, "Cannot allocate a sample when the allocator is not active."},
    {VFW_E_SIZENOTSET, "Cannot allocate memory because no size has been set."},
    {VFW_E_NOT_FOUND, "The requested object was not found."},
    {VFW_E_CANNOT_CONNECT, "No combination of intermediate filters could be found to make the connection."},
    {VFW_E_CANNOT_RENDER, "No combination of filters could be found to render the stream."},
    {VFW_E_SAMPLE_TIME_NOT_SET, "No time stamp has been set for this sample."},
    {VFW_E_MEDIA_TIME_NOT_SET, "No media time stamp has been set for this sample."},
    {VFW_S_NO_STOP_TIME, "The stop time for the sample was not set."},
    {VFW_E_TIMEOUT, "A time-out has expired."},
    {VFW_E_NOT_STOPPED, "The operation could not be performed because the filter is not stopped."},
    {VFW_E_WRONG_STATE, "The operation cannot be performed because the filter is in the wrong state."},
    {VFW_E_TYPE_NOT_ACCEPTED, "This media type is not accepted."},
    {VFW_E_NOT_IN_GRAPH, "Cannot perform the requested function on an object that is not in the filter graph."},
    {VFW_S_DUPLICATE_NAME, "The filter was added with a modified name, because its name was taken."},
    {VFW_E_DUPLICATE_NAME, "Cannot add the filter, because its name is taken."},
    {E_PROP_SET_UNSUPPORTED, "Element not found."},
    {E_PROP_ID_UNSUPPORTED, "The property set specified does not exist on the object."},
    {E_DEVICE_NOT_CONNECTED, "The device is not connected."},
};
} // namespace

namespace dshow
{
std::string ErrorText(HRESULT hr)
{
    // The table is asked before the system, so its wording wins for codes that both may know, such
    // as E_DEVICE_NOT_CONNECTED.
    for (const TextEntry& e : GraphTexts)
        if (e.Code == hr)
            return e.Text;
    return com::HResultMessage(hr);
}
} // namespace dshow

DWORD AMGetErrorText(HRESULT hr, char* buffer, DWORD maxLen)
{
    // Must come before the length is worked out: maxLen is unsigned, so maxLen - 1 would wrap to a
    // huge value at 0.
    if (!buffer || maxLen == 0)
        return 0;
    const std::string text = dshow::ErrorText(hr);
    // One place is kept for the closing zero. With maxLen 8, "The device is not connected." is cut
    // to "The dev" and 7 is returned. A result of maxLen - 1 can therefore mean an exact fit or a
    // cut text.
    const std::size_t n = text.size() < maxLen - 1 ? text.size() : maxLen - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}
