/*
 * Defines how a 32-bit HRESULT is packed and unpacked, and the constants built on that layout. Bit
 * 31 is the severity, 1 for failure, bits 16 to 28 are the facility and the low 16 bits the code.
 * MAKE_HRESULT assembles the three parts and the HRESULT_ functions take them apart again;
 * HResultMessage uses those to find the Win32 error inside a wrapped value. Everything but
 * HResultMessage is constexpr, so the values can serve as case labels and static initialisers.
 */
#pragma once
// HRESULT values of the component object model and their message texts.
// HRESULT, SUCCEEDED, FAILED and HRESULT_FROM_WIN32 come from win/WinTypes.h.

#include "win/WinTypes.h"

#include <string>

// Lets the constants be written in their usual hexadecimal form. 0x80004005 is too large for a
// signed 32-bit value, so the cast wraps it to -2147467259, and the negative sign is what FAILED
// tests.
constexpr HRESULT MakeHResultValue(std::uint32_t v)
{
    return static_cast<HRESULT>(v);
}

// Only code is masked. sev must be 0 or 1 and fac must fit in 13 bits, or the parts run into each
// other; 1, 7 and 5 give 0x80070005.
constexpr HRESULT MAKE_HRESULT(ULONG sev, ULONG fac, ULONG code)
{
    return static_cast<HRESULT>((sev << 31) | (fac << 16) | (code & 0xFFFF));
}
constexpr ULONG HRESULT_CODE(HRESULT hr)
{
    return static_cast<ULONG>(hr) & 0xFFFF;
}
constexpr ULONG HRESULT_FACILITY(HRESULT hr)
{
    // The mask drops bits 29 to 31, severity among them: 0x80070005 shifted gives 0x8007, and the
    // mask leaves 7.
    return (static_cast<ULONG>(hr) >> 16) & 0x1FFF;
}
constexpr ULONG HRESULT_SEVERITY(HRESULT hr)
{
    return (static_cast<ULONG>(hr) >> 31) & 1;
}

constexpr ULONG FACILITY_NULL = 0;
constexpr ULONG FACILITY_RPC = 1;
constexpr ULONG FACILITY_DISPATCH = 2;
constexpr ULONG FACILITY_STORAGE = 3;
constexpr ULONG FACILITY_ITF = 4;
constexpr ULONG FACILITY_WIN32 = 7;

constexpr HRESULT S_OK = 0;
// A success code despite its name, so SUCCEEDED accepts it. Callers that care, such as those of
// MemoryStream::Read, which returns it for a short read, must compare with S_OK.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT NOERROR = 0;

constexpr HRESULT E_NOTIMPL = MakeHResultValue(0x80004001);
constexpr HRESULT E_NOINTERFACE = MakeHResultValue(0x80004002);
constexpr HRESULT E_POINTER = MakeHResultValue(0x80004003);
constexpr HRESULT E_ABORT = MakeHResultValue(0x80004004);
constexpr HRESULT E_FAIL = MakeHResultValue(0x80004005);
constexpr HRESULT E_PENDING = MakeHResultValue(0x8000000A);
constexpr HRESULT E_UNEXPECTED = MakeHResultValue(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = MakeHResultValue(0x80070005);
constexpr HRESULT E_HANDLE = MakeHResultValue(0x80070006);
constexpr HRESULT E_OUTOFMEMORY = MakeHResultValue(0x8007000E);
constexpr HRESULT E_INVALIDARG = MakeHResultValue(0x80070057);

constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResultValue(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResultValue(0x80040111);
constexpr HRESULT REGDB_E_READREGDB = MakeHResultValue(0x80040150);
constexpr HRESULT REGDB_E_WRITEREGDB = MakeHResultValue(0x80040151);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResultValue(0x80040154);
constexpr HRESULT REGDB_E_IIDNOTREG = MakeHResultValue(0x80040155);
constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHResultValue(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = MakeHResultValue(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHResultValue(0x80040202);
// This value and the next equal CONNECT_E_NOCONNECTION and CONNECT_E_ADVISELIMIT, so a switch
// cannot list both names, and HResultMessage answers with the connection texts.
constexpr HRESULT SELFREG_E_TYPELIB = MakeHResultValue(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = MakeHResultValue(0x80040201);
constexpr HRESULT CO_E_NOTINITIALIZED = MakeHResultValue(0x800401F0);
constexpr HRESULT CO_E_CLASSSTRING = MakeHResultValue(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = MakeHResultValue(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = MakeHResultValue(0x800401F9);
constexpr HRESULT RPC_E_CHANGED_MODE = MakeHResultValue(0x80010106);
constexpr HRESULT RPC_E_DISCONNECTED = MakeHResultValue(0x80010108);
constexpr HRESULT RPC_E_WRONG_THREAD = MakeHResultValue(0x8001010E);

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeHResultValue(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResultValue(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHResultValue(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResultValue(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResultValue(0x80020006);
constexpr HRESULT DISP_E_BADVARTYPE = MakeHResultValue(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = MakeHResultValue(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = MakeHResultValue(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = MakeHResultValue(0x8002000B);
constexpr HRESULT DISP_E_ARRAYISLOCKED = MakeHResultValue(0x8002000D);
constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResultValue(0x8002000E);

constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHResultValue(0x80030001);
constexpr HRESULT STG_E_ACCESSDENIED = MakeHResultValue(0x80030005);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = MakeHResultValue(0x80030008);
constexpr HRESULT STG_E_INVALIDPOINTER = MakeHResultValue(0x80030009);
constexpr HRESULT STG_E_INVALIDPARAMETER = MakeHResultValue(0x80030057);
constexpr HRESULT STG_E_MEDIUMFULL = MakeHResultValue(0x80030070);

namespace com
{
// The message text of an HRESULT as the platform words it, without a trailing line end.
// Win32 codes wrapped by HRESULT_FROM_WIN32 give the text of the Win32 error; an unknown
// value gives "Unknown error 0x8XXXXXXX".
std::string HResultMessage(HRESULT hr);
} // namespace com
