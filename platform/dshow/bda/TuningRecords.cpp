/*
 * Converts tuning spaces and locators between COM objects, plain records and registry keys.
 * MakeLocator and MakeTuningSpace pick a class by the record's Kind and build an object from the
 * record, and the RecordOf functions get a copy of the record back out through a private
 * interface. WriteTuningSpace and ReadTuningSpace store the same records as named registry values,
 * with the default locator nested in a sub-key. Nothing here keeps state between calls, so the
 * value names and kind names are what ties writing to reading: both sides must use the same
 * spelling.
 */
#include "dshow/bda/TuningRecords.h"

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "dshow/bda/ATSCLocator.h"
#include "dshow/bda/ATSCTuningSpace.h"
#include "dshow/bda/DVBCLocator.h"
#include "dshow/bda/DVBSLocator.h"
#include "dshow/bda/DVBSTuningSpace.h"
#include "dshow/bda/DVBTLocator.h"
#include "dshow/bda/DVBTuningSpace.h"
#include "dshow/bda/RegKey.h"

#include <array>
#include <utility>

namespace dshow::bda
{
namespace
{
// CreateInstance hands the record to T as its construction argument, so T must be constructible
// from that record type and support iid.
template <class T, class Record>
HRESULT Make(const Record& record, REFIID iid, void** object)
{
    return ComObject<T>::CreateInstance(iid, object, record);
}

// The names under which the kinds are stored.
constexpr std::array<std::pair<LocatorKind, const char*>, 4> LocatorKinds{{
    {LocatorKind::ATSC, "ATSC"},
    {LocatorKind::DVBS, "DVBS"},
    {LocatorKind::DVBT, "DVBT"},
    {LocatorKind::DVBC, "DVBC"},
}};
// These strings are stored data: after a rename, keys written earlier no longer match and
// ReadTuningSpace gives nothing for them. A new kind needs an entry here, a larger array size and
// a case in MakeTuningSpace; without the entry it would be written as "DVB".
constexpr std::array<std::pair<TuningSpaceKind, const char*>, 3> SpaceKinds{{
    {TuningSpaceKind::ATSC, "ATSC"},
    {TuningSpaceKind::DVB, "DVB"},
    {TuningSpaceKind::DVBS, "DVBS"},
}};

LSTATUS WriteText(HKEY key, const char* name, const std::string& text)
{
    // REG_SZ data is stored with its terminating null, hence the extra byte: "DVBS" is written as
    // 5 bytes.
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
}

LSTATUS WriteNumber(HKEY key, const char* name, LONG value)
{
    // The cast keeps the bits, so negative numbers survive the round trip: -1 is stored as
    // 0xFFFFFFFF and ReadNumber casts it back to -1.
    const auto data = static_cast<DWORD>(value);
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
}

std::optional<std::string> ReadText(HKEY key, const char* name)
{
    // The first query asks for type and size, the second fetches the bytes. A missing value or
    // another type gives nothing, while a stored empty string gives an empty text, which callers
    // can tell apart. If the value grows between the two queries, the second one fails and the
    // result is nothing.
    DWORD type = 0, size = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    std::string text(size, '\0');
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The size counts stored terminators, and the registry does not guarantee that there is
    // exactly one. "DVB" comes back as 4 bytes and is trimmed to 3; with the null left on, the
    // comparison with the kind names would fail.
    text.resize(std::min<std::size_t>(size, text.size()));
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

// A number; the value keeps its default when missing or not a number.
void ReadNumber(HKEY key, const char* name, LONG& value)
{
    // The number is read into a local first, so a failed or mistyped read leaves the caller's
    // default untouched. Data longer than four bytes makes the query fail, and shorter data is
    // caught by the size check.
    DWORD type = 0, data = 0, size = sizeof(data);
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof(data))
        value = static_cast<LONG>(data);
}

LSTATUS WriteLocator(HKEY key, const LocatorRecord& r)
{
    const char* kind = "DVBT";
    for (const auto& [k, name] : LocatorKinds)
        if (k == r.Kind)
            kind = name;
    const std::pair<const char*, LONG> numbers[] = {
        {"CarrierFrequency", r.CarrierFrequency},
        {"Modulation", r.Modulation},
        {"SymbolRate", r.SymbolRate},
        {"Polarisation", r.Polarisation},
        {"Bandwidth", r.Bandwidth},
        {"PhysicalChannel", r.PhysicalChannel},
        {"TSID", r.TSID},
    };
    LSTATUS status = WriteText(key, "Kind", kind);
    // After the first failure the remaining numbers are skipped and that error is returned. Values
    // written before it stay in the key.
    for (const auto& [name, value] : numbers)
        if (status == ERROR_SUCCESS)
            status = WriteNumber(key, name, value);
    return status;
}

// Gives nothing when the kind is missing or unknown; ReadTuningSpace then returns the space
// without a default locator instead of rejecting it. A missing number keeps the record's default
// of -1, so a value name that differs from the one in WriteLocator goes unnoticed.
std::optional<LocatorRecord> ReadLocator(HKEY key)
{
    const std::optional<std::string> kind = ReadText(key, "Kind");
    if (!kind)
        return std::nullopt;
    LocatorRecord r;
    bool known = false;
    for (const auto& [k, name] : LocatorKinds)
        if (*kind == name)
        {
            r.Kind = k;
            known = true;
        }
    if (!known)
        return std::nullopt;
    ReadNumber(key, "CarrierFrequency", r.CarrierFrequency);
    ReadNumber(key, "Modulation", r.Modulation);
    ReadNumber(key, "SymbolRate", r.SymbolRate);
    ReadNumber(key, "Polarisation", r.Polarisation);
    ReadNumber(key, "Bandwidth", r.Bandwidth);
    ReadNumber(key, "PhysicalChannel", r.PhysicalChannel);
    ReadNumber(key, "TSID", r.TSID);
    return r;
}
} // namespace

HRESULT MakeLocator(const LocatorRecord& record, ILocator** locator)
{
    if (!locator)
        return E_POINTER;
    *locator = nullptr;
    // The cast drops the pointer's type, so the IID passed below has to be the one of ILocator.
    void** out = reinterpret_cast<void**>(locator);
    switch (record.Kind)
    {
    case LocatorKind::ATSC:
        return Make<ATSCLocator>(record, IID_ILocator, out);
    case LocatorKind::DVBS:
        return Make<DVBSLocator>(record, IID_ILocator, out);
    case LocatorKind::DVBT:
        return Make<DVBTLocator>(record, IID_ILocator, out);
    case LocatorKind::DVBC:
        return Make<DVBCLocator>(record, IID_ILocator, out);
    }
    // Reached when Kind holds a value outside the enumeration; the caller's pointer is already
    // null by then.
    return E_INVALIDARG;
}

// Also does the work of TuningSpaceBase::Clone. The default locator travels inside the record as
// plain values, so a clone and its source share no locator object. DVB serves both terrestrial and
// cable, which SystemType tells apart.
HRESULT MakeTuningSpace(const TuningSpaceRecord& record, ITuningSpace** space)
{
    if (!space)
        return E_POINTER;
    *space = nullptr;
    void** out = reinterpret_cast<void**>(space);
    switch (record.Kind)
    {
    case TuningSpaceKind::ATSC:
        return Make<ATSCTuningSpace>(record, IID_ITuningSpace, out);
    case TuningSpaceKind::DVB:
        return Make<DVBTuningSpace>(record, IID_ITuningSpace, out);
    case TuningSpaceKind::DVBS:
        return Make<DVBSTuningSpace>(record, IID_ITuningSpace, out);
    }
    return E_INVALIDARG;
}

// An object that does not answer for the private interface gives nothing, as does a null pointer.
// The record is returned by value, so later changes to the locator do not reach it;
// put_DefaultLocator relies on this to keep the values of that moment.
std::optional<LocatorRecord> RecordOf(ILocator* locator)
{
    ComPtr<ILocatorRecord> record;
    if (!locator || FAILED(locator->QueryInterface(IID_PPV_ARGS(&record))) || !record)
        return std::nullopt;
    return record->Record();
}

std::optional<TuningSpaceRecord> RecordOf(ITuningSpace* space)
{
    ComPtr<ITuningSpaceRecord> record;
    if (!space || FAILED(space->QueryInterface(IID_PPV_ARGS(&record))) || !record)
        return std::nullopt;
    return record->Record();
}

LSTATUS WriteTuningSpace(HKEY key, const TuningSpaceRecord& r)
{
    const char* kind = "DVB";
    for (const auto& [k, name] : SpaceKinds)
        if (k == r.Kind)
            kind = name;
    // The texts are written one after another until one fails, and the status then carries that
    // error past the numbers and the locator to the caller. There is no rollback, so a failed call
    // can leave a partly written key.
    LSTATUS status = WriteText(key, "Kind", kind);
    if (status == ERROR_SUCCESS)
        status = WriteText(key, "UniqueName", r.UniqueName);
    if (status == ERROR_SUCCESS)
        status = WriteText(key, "FriendlyName", r.FriendlyName);
    if (status == ERROR_SUCCESS)
        status = WriteText(key, "NetworkType", com::GuidToString(r.NetworkType));
    const std::pair<const char*, LONG> numbers[] = {
        {"SystemType", r.SystemType},
        {"MinChannel", r.MinChannel},
        {"MaxChannel", r.MaxChannel},
        {"MinMinorChannel", r.MinMinorChannel},
        {"MaxMinorChannel", r.MaxMinorChannel},
        {"MinPhysicalChannel", r.MinPhysicalChannel},
        {"MaxPhysicalChannel", r.MaxPhysicalChannel},
        {"LowOscillator", r.LowOscillator},
        {"HighOscillator", r.HighOscillator},
        {"LNBSwitch", r.LNBSwitch},
    };
    for (const auto& [name, value] : numbers)
        if (status == ERROR_SUCCESS)
            status = WriteNumber(key, name, value);
    // Without a default locator no sub-key is created, and ReadTuningSpace takes a missing sub-key
    // to mean that there is none.
    if (status != ERROR_SUCCESS || !r.DefaultLocator)
        return status;
    RegKey locator;
    // Opens the sub-key if it exists already, so writing the same space again replaces the
    // locator's values in place.
    status = RegCreateKeyEx(key, "DefaultLocator", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            locator.Address(), nullptr);
    return status == ERROR_SUCCESS ? WriteLocator(locator.Get(), *r.DefaultLocator) : status;
}

// Kind and UniqueName are required, and the kind must be a known one. The other values are
// optional: a missing friendly name becomes empty, a missing network type stays GUID_NULL, and
// missing numbers keep the record's defaults, such as 99 for MaxChannel.
std::optional<TuningSpaceRecord> ReadTuningSpace(HKEY key)
{
    const std::optional<std::string> kind = ReadText(key, "Kind");
    const std::optional<std::string> unique = ReadText(key, "UniqueName");
    if (!kind || !unique)
        return std::nullopt;
    TuningSpaceRecord r;
    bool known = false;
    for (const auto& [k, name] : SpaceKinds)
        if (*kind == name)
        {
            r.Kind = k;
            known = true;
        }
    if (!known)
        return std::nullopt;
    r.UniqueName = *unique;
    r.FriendlyName = ReadText(key, "FriendlyName").value_or(std::string());
    if (const std::optional<std::string> network = ReadText(key, "NetworkType"))
        com::GuidFromString(*network, r.NetworkType);
    ReadNumber(key, "SystemType", r.SystemType);
    ReadNumber(key, "MinChannel", r.MinChannel);
    ReadNumber(key, "MaxChannel", r.MaxChannel);
    ReadNumber(key, "MinMinorChannel", r.MinMinorChannel);
    ReadNumber(key, "MaxMinorChannel", r.MaxMinorChannel);
    ReadNumber(key, "MinPhysicalChannel", r.MinPhysicalChannel);
    ReadNumber(key, "MaxPhysicalChannel", r.MaxPhysicalChannel);
    ReadNumber(key, "LowOscillator", r.LowOscillator);
    ReadNumber(key, "HighOscillator", r.HighOscillator);
    ReadNumber(key, "LNBSwitch", r.LNBSwitch);
    RegKey locator;
    if (RegOpenKeyEx(key, "DefaultLocator", 0, KEY_READ, locator.Address()) == ERROR_SUCCESS)
        r.DefaultLocator = ReadLocator(locator.Get());
    return r;
}
} // namespace dshow::bda
