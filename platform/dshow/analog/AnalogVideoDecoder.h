/*
 * Gives each analog standard its own bit, so that one LONG can hold either a single standard or a
 * set of them. The table pairs the bits with names, and AnalogVideoMask_525Lines is a ready-made
 * set (0xA07) to test a standard against with &. The decoder interface passes the same LONG
 * values.
 */
#pragma once
// Analog video standards and the decoder of an analog capture filter (IAMAnalogVideoDecoder).

#include "com/Unknown.h"

#include <iterator>

// The values cross the COM interface as plain LONGs, so they must stay as they are. They are not
// contiguous: 0x8 is unused, so a loop over bits should go through the name table instead.
enum AnalogVideoStandard : LONG
{
    AnalogVideo_None = 0x00000000,
    AnalogVideo_NTSC_M = 0x00000001,
    AnalogVideo_NTSC_M_J = 0x00000002,
    AnalogVideo_NTSC_433 = 0x00000004,
    AnalogVideo_PAL_B = 0x00000010,
    AnalogVideo_PAL_D = 0x00000020,
    AnalogVideo_PAL_G = 0x00000040,
    AnalogVideo_PAL_H = 0x00000080,
    AnalogVideo_PAL_I = 0x00000100,
    AnalogVideo_PAL_M = 0x00000200,
    AnalogVideo_PAL_N = 0x00000400,
    AnalogVideo_PAL_60 = 0x00000800,
    AnalogVideo_SECAM_B = 0x00001000,
    AnalogVideo_SECAM_D = 0x00002000,
    AnalogVideo_SECAM_G = 0x00004000,
    AnalogVideo_SECAM_H = 0x00008000,
    AnalogVideo_SECAM_K = 0x00010000,
    AnalogVideo_SECAM_K1 = 0x00020000,
    AnalogVideo_SECAM_L = 0x00040000,
    AnalogVideo_SECAM_L1 = 0x00080000,
    AnalogVideo_PAL_N_COMBO = 0x00100000,
};

// A standard's name as decoders and tuning tables list it ("PAL_B"), with its bit.
struct AnalogVideoStandardName
{
    const char* Name;
    LONG Standard; // one AnalogVideoStandard bit
};

// The 20 named standards, lowest bit first: "NTSC_M" 0x1 to "PAL_N_COMBO" 0x100000.
inline constexpr AnalogVideoStandardName AnalogVideoStandardNames[] = {
    {"NTSC_M", AnalogVideo_NTSC_M},     {"NTSC_M_J", AnalogVideo_NTSC_M_J},
    {"NTSC_433", AnalogVideo_NTSC_433}, {"PAL_B", AnalogVideo_PAL_B},
    {"PAL_D", AnalogVideo_PAL_D},       {"PAL_G", AnalogVideo_PAL_G},
    {"PAL_H", AnalogVideo_PAL_H},       {"PAL_I", AnalogVideo_PAL_I},
    {"PAL_M", AnalogVideo_PAL_M},       {"PAL_N", AnalogVideo_PAL_N},
    {"PAL_60", AnalogVideo_PAL_60},     {"SECAM_B", AnalogVideo_SECAM_B},
    {"SECAM_D", AnalogVideo_SECAM_D},   {"SECAM_G", AnalogVideo_SECAM_G},
    {"SECAM_H", AnalogVideo_SECAM_H},   {"SECAM_K", AnalogVideo_SECAM_K},
    {"SECAM_K1", AnalogVideo_SECAM_K1}, {"SECAM_L", AnalogVideo_SECAM_L},
    {"SECAM_L1", AnalogVideo_SECAM_L1}, {"PAL_N_COMBO", AnalogVideo_PAL_N_COMBO},
};
// Stops the build when an entry is added or lost. AnalogVideo_None has no entry, so a lookup of 0
// finds no name.
static_assert(std::size(AnalogVideoStandardNames) == 20);

// The standards of 525 lines (the others have 625).
constexpr LONG AnalogVideoMask_525Lines = AnalogVideo_NTSC_M | AnalogVideo_NTSC_M_J | AnalogVideo_NTSC_433 |
                                          AnalogVideo_PAL_M | AnalogVideo_PAL_60;

// The order of the methods is the COM vtable layout; moving or inserting one breaks callers built
// against the interface.
struct IAMAnalogVideoDecoder : IUnknown
{
    // Yields a set: 0x11 means NTSC_M and PAL_B.
    virtual HRESULT STDMETHODCALLTYPE get_AvailableTVFormats(LONG* lAnalogVideoStandard) = 0;
    // Takes one standard, in contrast to the set above.
    virtual HRESULT STDMETHODCALLTYPE put_TVFormat(LONG lAnalogVideoStandard) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TVFormat(LONG* plAnalogVideoStandard) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HorizontalLocked(LONG* plLocked) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_VCRHorizontalLocking(LONG lVCRHorizontalLocking) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VCRHorizontalLocking(LONG* plVCRHorizontalLocking) = 0;
    // Lines of the whole frame, 525 or 625, matching the split made by AnalogVideoMask_525Lines.
    virtual HRESULT STDMETHODCALLTYPE get_NumberOfLines(LONG* plNumberOfLines) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_OutputEnable(LONG lOutputEnable) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_OutputEnable(LONG* plOutputEnable) = 0;
};
QEL_DECLARE_IID(IAMAnalogVideoDecoder, "{C6E13350-30AC-11D0-A18C-00A0C9118956}");
