#pragma once
// The kernel-streaming tuner property set (PROPSETID_TUNER) read and written through
// IKsPropertySet: the tuned frequency (with fine tuning) on the tuner filter, the video standard
// on the capture filter.

#include "com/Guid.h"

inline constexpr GUID PROPSETID_TUNER = com::MakeGuid("{6A2E0605-28E4-11D0-A18C-00A0C9118956}");

enum KSPROPERTY_TUNER : ULONG
{
    KSPROPERTY_TUNER_CAPS = 0,
    KSPROPERTY_TUNER_MODE_CAPS = 1,
    KSPROPERTY_TUNER_MODE = 2,
    KSPROPERTY_TUNER_STANDARD = 3,
    KSPROPERTY_TUNER_FREQUENCY = 4,
    KSPROPERTY_TUNER_INPUT = 5,
    KSPROPERTY_TUNER_STATUS = 6,
    KSPROPERTY_TUNER_IF_MEDIUM = 7,
};

constexpr ULONG KSPROPERTY_TYPE_GET = 0x00000001;
constexpr ULONG KSPROPERTY_TYPE_SET = 0x00000002;

// The header every property buffer starts with (aligned as a 64-bit value).
struct alignas(8) KSPROPERTY
{
    GUID Set;
    ULONG Id;
    ULONG Flags;
};
static_assert(sizeof(KSPROPERTY) == 24);

enum KS_TUNER_TUNING_FLAGS : ULONG
{
    KS_TUNER_TUNING_EXACT = 1,
    KS_TUNER_TUNING_FINE = 2,
    KS_TUNER_TUNING_COARSE = 3,
};

// 56 bytes.
struct KSPROPERTY_TUNER_FREQUENCY_S
{
    KSPROPERTY Property;
    ULONG Frequency;     // Hz
    ULONG LastFrequency; // Hz
    ULONG TuningFlags;   // KS_TUNER_TUNING_FLAGS
    ULONG VideoSubChannel;
    ULONG AudioSubChannel;
    ULONG Channel;
    ULONG Country;
};
static_assert(sizeof(KSPROPERTY_TUNER_FREQUENCY_S) == 56);

// 32 bytes.
struct KSPROPERTY_TUNER_STANDARD_S
{
    KSPROPERTY Property;
    ULONG Standard; // an AnalogVideoStandard bit
};
static_assert(sizeof(KSPROPERTY_TUNER_STANDARD_S) == 32);
