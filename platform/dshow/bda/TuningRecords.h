#pragma once
// The values of a tuning space and of a locator as plain records: what the objects of this folder
// hold, what Clone copies, and what the tuning-space container keeps in the registry. Objects of
// this folder hand their record out through the private interfaces below; objects made elsewhere
// have none, and the container refuses them.

#include "dshow/bda/TuningInterfaces.h"
#include "win/Registry.h"

#include <optional>
#include <string>

namespace dshow::bda
{
enum class LocatorKind
{
    ATSC,
    DVBS,
    DVBT,
    DVBC,
};

struct LocatorRecord
{
    explicit LocatorRecord(LocatorKind kind = LocatorKind::DVBT) : Kind(kind) {}

    LocatorKind Kind;
    LONG CarrierFrequency = -1;
    LONG Modulation = -1;
    LONG SymbolRate = -1;
    LONG Polarisation = -1;    // DVB-S
    LONG Bandwidth = -1;       // DVB-T
    LONG PhysicalChannel = -1; // ATSC
    LONG TSID = -1;            // ATSC
};

enum class TuningSpaceKind
{
    ATSC,
    DVB,  // terrestrial or cable, by SystemType
    DVBS, // satellite
};

struct TuningSpaceRecord
{
    explicit TuningSpaceRecord(TuningSpaceKind kind = TuningSpaceKind::DVB) : Kind(kind) {}

    TuningSpaceKind Kind;
    std::string UniqueName;
    std::string FriendlyName;
    GUID NetworkType = GUID_NULL;
    LONG SystemType = DVB_Cable; // DVB and DVB-S
    // ATSC channel limits.
    LONG MinChannel = 1;
    LONG MaxChannel = 99;
    LONG MinMinorChannel = 0;
    LONG MaxMinorChannel = 999;
    LONG MinPhysicalChannel = 2;
    LONG MaxPhysicalChannel = 69;
    // DVB-S: the LNB, kHz.
    LONG LowOscillator = -1;
    LONG HighOscillator = -1;
    LONG LNBSwitch = -1;
    std::optional<LocatorRecord> DefaultLocator;
};

struct ILocatorRecord : IUnknown
{
    virtual LocatorRecord Record() const = 0;
};
QEL_DECLARE_IID(ILocatorRecord, "{3F0B8E1C-7A2D-4C55-9E61-0D4B7A93C2E8}");

struct ITuningSpaceRecord : IUnknown
{
    virtual TuningSpaceRecord Record() const = 0;
};
QEL_DECLARE_IID(ITuningSpaceRecord, "{8C4D2A6E-15F3-4B9A-A0C7-6E2F91D8B354}");

// New objects holding the record (one reference).
HRESULT MakeLocator(const LocatorRecord& record, ILocator** locator);
HRESULT MakeTuningSpace(const TuningSpaceRecord& record, ITuningSpace** space);

// The records of objects of this folder; nothing for others.
std::optional<LocatorRecord> RecordOf(ILocator* locator);
std::optional<TuningSpaceRecord> RecordOf(ITuningSpace* space);

// A tuning space in an open registry key: its values, and the default locator in the sub-key
// "DefaultLocator". Reading gives nothing for a key that holds no readable space.
LSTATUS WriteTuningSpace(HKEY key, const TuningSpaceRecord& record);
std::optional<TuningSpaceRecord> ReadTuningSpace(HKEY key);
} // namespace dshow::bda
