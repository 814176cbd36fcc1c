#pragma once
// What a BDA device filter answers besides IBaseFilter: its topology (control nodes between its
// input and output pins) with the signal statistics of its tuner node, and the link through which
// a network provider tunes the device it is connected to.

#include "com/Unknown.h"

// Node types of the control nodes (the tuner node of a network tuner is type 0).
constexpr ULONG BDA_NODE_TYPE_TUNER = 0;

struct IBDA_Topology : IUnknown
{
    // The control node of the given type between an input and an output pin (pin ids as the
    // filter numbers its pins: inputs first); E_INVALIDARG when the filter has no such node.
    virtual HRESULT STDMETHODCALLTYPE GetControlNode(ULONG ulInputPinId, ULONG ulOutputPinId, ULONG ulNodeType,
                                                     IUnknown** ppControlNode) = 0;
};
QEL_DECLARE_IID(IBDA_Topology, "{79B56888-7FEA-4690-B45D-38FD3C7849BE}");

struct IBDA_SignalStatistics : IUnknown
{
    // Strength in dB (relative to one milliwatt).
    virtual HRESULT STDMETHODCALLTYPE get_SignalStrength(LONG* plDbStrength) = 0;
    // Quality in percent; a device may report values outside 0..100.
    virtual HRESULT STDMETHODCALLTYPE get_SignalQuality(LONG* plPercentQuality) = 0;
    // A carrier is there.
    virtual HRESULT STDMETHODCALLTYPE get_SignalPresent(BOOLEAN* pfPresent) = 0;
    // The demodulator locks on it.
    virtual HRESULT STDMETHODCALLTYPE get_SignalLocked(BOOLEAN* pfLocked) = 0;
};
QEL_DECLARE_IID(IBDA_SignalStatistics, "{1347D106-CF3A-428A-A5CB-AC0D9A2A4338}");

// The standards a network provider serves.
enum class BDAStandard
{
    ATSC,
    DVBS,
    DVBT,
    DVBC,
};

// The values a tune request carries to the device, as the network provider reads them from the
// request, its locator and its tuning space. Frequencies in kHz; -1 not set.
struct BDATuning
{
    BDAStandard Standard = BDAStandard::DVBT;
    LONG CarrierFrequency = -1;
    LONG SymbolRate = -1;
    LONG Modulation = -1;
    LONG Polarisation = -1;  // DVB-S
    LONG LowOscillator = -1; // DVB-S: from the tuning space
    LONG HighOscillator = -1;
    LONG LNBSwitch = -1;
    LONG Bandwidth = -1;       // DVB-T, MHz
    LONG PhysicalChannel = -1; // ATSC
};

// Answered by a network tuner filter: the network provider connected to its input hands it each
// tune request. Replaces the property sets through which the platform's providers set a tuner's
// frequency filter, LNB and demodulator nodes.
struct IBDATuneTarget : IUnknown
{
    // Takes effect at once, also while the filter runs (no restart). E_INVALIDARG for values of
    // another standard; E_DEVICE_NOT_CONNECTED once the device is gone.
    virtual HRESULT STDMETHODCALLTYPE ApplyTuning(const BDATuning& tuning) = 0;
};
QEL_DECLARE_IID(IBDATuneTarget, "{6A1E2B90-3C4D-4F8E-9B21-7D5C0A4E3F12}");
