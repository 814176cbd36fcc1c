#pragma once
// The result codes of the filter-graph platform and of kernel-streaming properties, with their
// message texts (AMGetErrorText), which also know the system's texts of every other code.

#include "com/HResult.h"

#include <string>

constexpr HRESULT VFW_E_INVALIDMEDIATYPE = MakeHResultValue(0x80040200);
constexpr HRESULT VFW_E_INVALIDSUBTYPE = MakeHResultValue(0x80040201);
constexpr HRESULT VFW_E_ALREADY_CONNECTED = MakeHResultValue(0x80040204);
constexpr HRESULT VFW_E_NO_ACCEPTABLE_TYPES = MakeHResultValue(0x80040207);
constexpr HRESULT VFW_E_INVALID_DIRECTION = MakeHResultValue(0x80040208);
constexpr HRESULT VFW_E_NOT_CONNECTED = MakeHResultValue(0x80040209);
constexpr HRESULT VFW_E_NO_ALLOCATOR = MakeHResultValue(0x8004020A);
constexpr HRESULT VFW_E_RUNTIME_ERROR = MakeHResultValue(0x8004020B);
constexpr HRESULT VFW_E_BUFFER_NOTSET = MakeHResultValue(0x8004020C);
constexpr HRESULT VFW_E_BUFFER_OVERFLOW = MakeHResultValue(0x8004020D);
constexpr HRESULT VFW_E_BADALIGN = MakeHResultValue(0x8004020E);
constexpr HRESULT VFW_E_ALREADY_COMMITTED = MakeHResultValue(0x8004020F);
constexpr HRESULT VFW_E_BUFFERS_OUTSTANDING = MakeHResultValue(0x80040210);
constexpr HRESULT VFW_E_NOT_COMMITTED = MakeHResultValue(0x80040211);
constexpr HRESULT VFW_E_SIZENOTSET = MakeHResultValue(0x80040212);
constexpr HRESULT VFW_E_NOT_FOUND = MakeHResultValue(0x80040216);
constexpr HRESULT VFW_E_CANNOT_CONNECT = MakeHResultValue(0x80040217);
constexpr HRESULT VFW_E_CANNOT_RENDER = MakeHResultValue(0x80040218);
constexpr HRESULT VFW_E_SAMPLE_TIME_NOT_SET = MakeHResultValue(0x80040249);
constexpr HRESULT VFW_E_MEDIA_TIME_NOT_SET = MakeHResultValue(0x80040251);
constexpr HRESULT VFW_S_NO_STOP_TIME = MakeHResultValue(0x00040270);
constexpr HRESULT VFW_E_TIMEOUT = MakeHResultValue(0x8004022E);
constexpr HRESULT VFW_E_NOT_STOPPED = MakeHResultValue(0x80040224);
constexpr HRESULT VFW_E_WRONG_STATE = MakeHResultValue(0x80040227);
constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = MakeHResultValue(0x8004022A);
constexpr HRESULT VFW_E_NOT_IN_GRAPH = MakeHResultValue(0x8004025F);
constexpr HRESULT VFW_S_DUPLICATE_NAME = MakeHResultValue(0x0004022D);
constexpr HRESULT VFW_E_DUPLICATE_NAME = MakeHResultValue(0x8004028E);

// Kernel-streaming properties: the set, or the property within it, is not supported.
constexpr DWORD ERROR_SET_NOT_FOUND = 1170;
constexpr DWORD ERROR_NOT_FOUND = 1168;
constexpr HRESULT E_PROP_SET_UNSUPPORTED = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
constexpr HRESULT E_PROP_ID_UNSUPPORTED = HRESULT_FROM_WIN32(ERROR_SET_NOT_FOUND);

// What every call on a device answers once the device has been pulled out.
constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;
constexpr HRESULT E_DEVICE_NOT_CONNECTED = HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);

// The message text of hr into buffer (cut to maxLen characters with the zero); returns the
// characters written without the zero, 0 when there is no room.
DWORD AMGetErrorText(HRESULT hr, char* buffer, DWORD maxLen);

namespace dshow
{
// The message text of any result code: the filter-graph texts first, then the system's.
std::string ErrorText(HRESULT hr);
} // namespace dshow
