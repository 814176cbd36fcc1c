#pragma once
// The tuning model of the broadcast driver architecture, by the platform's names: tuning spaces
// (what a network is), locators (where a carrier is), tune requests (a space with a locator), the
// system's container of tuning spaces and the network provider's ITuner. Only the members the
// digital server calls are kept; they are plain interfaces here (no late-bound calls).
//
// Frequencies are in kHz, symbol rates in ksymbols per second; -1 means "not set" everywhere.

#include "com/Bstr.h"
#include "com/Unknown.h"
#include "com/Variant.h"

// DVB tuning spaces: the kind of network.
enum DVBSystemType : LONG
{
    DVB_Cable = 0,
    DVB_Terrestrial = 1,
    DVB_Satellite = 2,
};

// Polarisation of a satellite carrier.
enum Polarisation : LONG
{
    BDA_POLARISATION_NOT_SET = -1,
    BDA_POLARISATION_NOT_DEFINED = 0,
    BDA_POLARISATION_LINEAR_H = 1,
    BDA_POLARISATION_LINEAR_V = 2,
    BDA_POLARISATION_CIRCULAR_L = 3,
    BDA_POLARISATION_CIRCULAR_R = 4,
};

// Modulation types (the values the tuning objects carry).
enum ModulationType : LONG
{
    BDA_MOD_NOT_SET = -1,
    BDA_MOD_NOT_DEFINED = 0,
    BDA_MOD_8VSB = 23,
    BDA_MOD_16VSB = 24,
};

struct ITuneRequest;

struct ILocator : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_CarrierFrequency(LONG* frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_CarrierFrequency(LONG frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Modulation(ModulationType* modulation) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Modulation(ModulationType modulation) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SymbolRate(LONG* rate) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SymbolRate(LONG rate) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(ILocator** newLocator) = 0;
};
QEL_DECLARE_IID(ILocator, "{286D7F89-760C-4F89-80C4-66841D2507AA}");

struct IDigitalLocator : ILocator
{};
QEL_DECLARE_IID(IDigitalLocator, "{19B595D8-839A-47F0-96DF-4F194F3C6C60}");

struct IATSCLocator : IDigitalLocator
{
    virtual HRESULT STDMETHODCALLTYPE get_PhysicalChannel(LONG* channel) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_PhysicalChannel(LONG channel) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TSID(LONG* tsid) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TSID(LONG tsid) = 0;
};
QEL_DECLARE_IID(IATSCLocator, "{BF8D986F-8C2B-4131-94D7-4D3D9FCC21EF}");

struct IDVBSLocator : IDigitalLocator
{
    virtual HRESULT STDMETHODCALLTYPE get_SignalPolarisation(Polarisation* polarisation) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SignalPolarisation(Polarisation polarisation) = 0;
};
QEL_DECLARE_IID(IDVBSLocator, "{3D7C353C-0D04-45F1-A742-F97CC1188DC8}");

struct IDVBTLocator : IDigitalLocator
{
    // Channel bandwidth in MHz.
    virtual HRESULT STDMETHODCALLTYPE get_Bandwidth(LONG* bandwidth) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Bandwidth(LONG bandwidth) = 0;
};
QEL_DECLARE_IID(IDVBTLocator, "{8664DA16-DDA2-42AC-926A-C18F9127C302}");

struct IDVBCLocator : IDigitalLocator
{};
QEL_DECLARE_IID(IDVBCLocator, "{6E42F36E-1DD2-43C4-9F78-69D25AE39034}");

struct ITuningSpace : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_UniqueName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_UniqueName(BSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FriendlyName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_FriendlyName(BSTR name) = 0;
    // The class of the network provider that tunes this kind of network.
    virtual HRESULT STDMETHODCALLTYPE get__NetworkType(GUID* networkType) = 0;
    virtual HRESULT STDMETHODCALLTYPE put__NetworkType(REFCLSID networkType) = 0;
    // A new tune request of the space's kind, holding the space and no locator.
    virtual HRESULT STDMETHODCALLTYPE CreateTuneRequest(ITuneRequest** request) = 0;
    // A copy of the default locator, null when none is set.
    virtual HRESULT STDMETHODCALLTYPE get_DefaultLocator(ILocator** locator) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DefaultLocator(ILocator* locator) = 0;
    // An independent copy of the space (and of its default locator).
    virtual HRESULT STDMETHODCALLTYPE Clone(ITuningSpace** newSpace) = 0;
};
QEL_DECLARE_IID(ITuningSpace, "{061C6E30-E622-11D2-9493-00C04F72D980}");

struct IATSCTuningSpace : ITuningSpace
{
    virtual HRESULT STDMETHODCALLTYPE get_MinChannel(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MinChannel(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MaxChannel(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MaxChannel(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MinMinorChannel(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MinMinorChannel(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MaxMinorChannel(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MaxMinorChannel(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MinPhysicalChannel(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MinPhysicalChannel(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MaxPhysicalChannel(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MaxPhysicalChannel(LONG value) = 0;
};
QEL_DECLARE_IID(IATSCTuningSpace, "{0369B4E2-45B6-11D3-B650-00C04F79498E}");

struct IDVBTuningSpace : ITuningSpace
{
    virtual HRESULT STDMETHODCALLTYPE get_SystemType(DVBSystemType* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SystemType(DVBSystemType type) = 0;
};
QEL_DECLARE_IID(IDVBTuningSpace, "{ADA0B268-3B19-4E5B-ACC4-49F852BE13BA}");

struct IDVBSTuningSpace : IDVBTuningSpace
{
    // The LNB's oscillators and band-switch frequency, in kHz.
    virtual HRESULT STDMETHODCALLTYPE get_LowOscillator(LONG* frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_LowOscillator(LONG frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HighOscillator(LONG* frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_HighOscillator(LONG frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LNBSwitch(LONG* frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_LNBSwitch(LONG frequency) = 0;
};
QEL_DECLARE_IID(IDVBSTuningSpace, "{CDF7BE60-D954-42FD-A972-78971958E470}");

struct ITuneRequest : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_TuningSpace(ITuningSpace** space) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Locator(ILocator** locator) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Locator(ILocator* locator) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(ITuneRequest** newRequest) = 0;
};
QEL_DECLARE_IID(ITuneRequest, "{07DDC146-FC3D-11D2-9D8C-00C04F72D980}");

struct IChannelTuneRequest : ITuneRequest
{
    virtual HRESULT STDMETHODCALLTYPE get_Channel(LONG* channel) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Channel(LONG channel) = 0;
};
QEL_DECLARE_IID(IChannelTuneRequest, "{0369B4E5-45B6-11D3-B650-00C04F79498E}");

struct IATSCChannelTuneRequest : IChannelTuneRequest
{
    virtual HRESULT STDMETHODCALLTYPE get_MinorChannel(LONG* channel) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MinorChannel(LONG channel) = 0;
};
QEL_DECLARE_IID(IATSCChannelTuneRequest, "{0369B4E1-45B6-11D3-B650-00C04F79498E}");

struct IDVBTuneRequest : ITuneRequest
{
    virtual HRESULT STDMETHODCALLTYPE get_ONID(LONG* onid) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ONID(LONG onid) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TSID(LONG* tsid) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TSID(LONG tsid) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SID(LONG* sid) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SID(LONG sid) = 0;
};
QEL_DECLARE_IID(IDVBTuneRequest, "{0D6F567E-A636-42BB-83BA-CE4C1704AFA2}");

// The machine's tuning spaces (class CLSID_SystemTuningSpaces), kept in the machine registry hive,
// so that they outlive the process that added them. Items are named by ids 1, 2, 3 ... that stay
// with a space for its life; removing one leaves a gap.
struct ITuningSpaceContainer : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* count) = 0;
    // By id (VT_I4, or a number the variant converts to): a new object read from the store;
    // E_INVALIDARG for an id no space has.
    virtual HRESULT STDMETHODCALLTYPE get_Item(VARIANT varIndex, ITuningSpace** space) = 0;
    // Stores a copy under a new id (VT_I4 in newIndex, when given). A space whose unique name is
    // taken already is refused with HRESULT_FROM_WIN32(ERROR_DUP_NAME).
    virtual HRESULT STDMETHODCALLTYPE Add(ITuningSpace* space, VARIANT* newIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE Remove(VARIANT varIndex) = 0;
};
QEL_DECLARE_IID(ITuningSpaceContainer, "{5B692E84-E2F1-11D2-9493-00C04F72D980}");

// The network provider's tuning side.
struct ITuner : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_TuningSpace(ITuningSpace** space) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TuningSpace(ITuningSpace* space) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TuneRequest(ITuneRequest** request) = 0;
    // Takes a copy of the request and tunes the connected tuner with it (or the tuner that connects
    // later). E_INVALIDARG for a request of another kind of network.
    virtual HRESULT STDMETHODCALLTYPE put_TuneRequest(ITuneRequest* request) = 0;
};
QEL_DECLARE_IID(ITuner, "{28C52640-018A-11D3-9D8E-00C04F72D980}");
