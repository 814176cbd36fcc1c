#pragma once
// The digital capture server's own interfaces, for its callers (the tuner control and the
// program): the server control IVantorDTV, the settings of the four standards, and
// ITransportStreamControl (scan, services, guide, service selection), with their ids, the class
// id of CVantorDTV and the numbers they use. The server also answers IQELVantorDevice
// (common/QELVantorDevice.h). Header only: include it and create the class by its id.
//
// Texts are BSTRs holding UTF-8; the caller frees the ones handed out. Frequencies are in kHz.

#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "com/SafeArray.h"
#include "com/Variant.h"
#include "common/TunerTypeMask.h" // the bits of deviceMask: TUNER_MASK_ATSC to TUNER_MASK_DVBC

// The class of the digital capture server ("QELVantorDTV.VantorDTV").
inline constexpr CLSID CLSID_CVantorDTV = com::MakeGuid("{783F39B1-EE41-40D3-A273-B7D0E692BB9C}");
// Its type library id (also the AppID of the module).
inline constexpr GUID LIBID_QELVantorDTVLib = com::MakeGuid("{D2A34C2E-9735-435C-84D7-D2D88D063C55}");

// The standards (digitalTVType; 0 unknown).
constexpr LONG DTV_TYPE_ATSC = 1;
constexpr LONG DTV_TYPE_DVBS = 2;
constexpr LONG DTV_TYPE_DVBT = 3;
constexpr LONG DTV_TYPE_DVBC = 4;

// Service types of ITransportStreamControl::channelServiceType.
constexpr LONG DTV_SERVICE_OTHER = 0;
constexpr LONG DTV_SERVICE_TV = 1;
constexpr LONG DTV_SERVICE_RADIO = 2;
constexpr LONG DTV_SERVICE_DATA = 3;

struct IATSCSettings;
struct IDVBSSettings;
struct IDVBTSettings;
struct IDVBCSettings;

struct IVantorDTV : IDispatch
{
    // 0: one service through one preview and one capture buffer; 1: several services at once.
    virtual HRESULT STDMETHODCALLTYPE put_workMode(LONG mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_workMode(LONG* mode) = 0;
    // The standards detection keeps (TUNER_MASK_*); 30 at first.
    virtual HRESULT STDMETHODCALLTYPE put_deviceMask(LONG mask) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceMask(LONG* mask) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_digitalTVType(LONG* type) = 0;
    // dB.
    virtual HRESULT STDMETHODCALLTYPE get_signalStrength(LONG* strength) = 0;
    // 0 to 100.
    virtual HRESULT STDMETHODCALLTYPE get_signalQuality(LONG* quality) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerPropertyPageAvailable(VARIANT_BOOL* available) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_videoPropertyPageAvailable(VARIANT_BOOL* available) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVideoPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetATSCInterface(IATSCSettings** ppControl) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDVBSInterface(IDVBSSettings** ppControl) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDVBTInterface(IDVBTSettings** ppControl) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDVBCInterface(IDVBCSettings** ppControl) = 0;
    // "DumpFileName" (text), "WriteDump" (flag); get also "IsFirstVideoFrameArrived" (VT_BOOL).
    virtual HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) = 0;
};
QEL_DECLARE_IID(IVantorDTV, "{81F07169-649A-40EA-AC21-042BEFC62BF4}");

struct IDVBSSettings : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE LoadTranspondersInfoXML(BSTR xmlPath, VARIANT_BOOL* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_satellitesCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_satelliteNum(LONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_satelliteNum(LONG* num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_satelliteName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_transpondersCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_transponderNum(LONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_transponderNum(LONG* num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_transponderName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_transponderFrequency(LONG frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_transponderFrequency(LONG* frequency) = 0;
    // 1 linear horizontal, 2 linear vertical, 3 circular left, 4 circular right, -1 not set.
    virtual HRESULT STDMETHODCALLTYPE put_transponderPolarization(LONG polarization) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_transponderPolarization(LONG* polarization) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_transponderSymbolRate(LONG rate) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_transponderSymbolRate(LONG* rate) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_antennaDiSEqC(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_antennaDiSEqC(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_antennaLNBPower(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_antennaLNBPower(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_antennaLNBLowBand(LONG frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_antennaLNBLowBand(LONG* frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_antennaLNBHighBand(LONG frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_antennaLNBHighBand(LONG* frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_antennaLNBHiLoSwitch(LONG frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_antennaLNBHiLoSwitch(LONG* frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_antennaLNBToneDataBurst(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_antennaLNBToneDataBurst(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_antennaF22KHzTone(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_antennaF22KHzTone(LONG* value) = 0;
};
QEL_DECLARE_IID(IDVBSSettings, "{DE335EDC-808F-4FC1-ABBB-F06CEC02204A}");

// The members the terrestrial, cable and ATSC settings share; they act on the standard of the
// tuner in force, whichever of the three interfaces is used.
struct IDVBTSettings : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE LoadNetworksInfoXML(BSTR xmlPath, VARIANT_BOOL* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_providersCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_providerNum(LONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_providerNum(LONG* num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_providerName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networksCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_networkNum(LONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkNum(LONG* num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_networkFrequency(LONG frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkFrequency(LONG* frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_networkInversion(LONG inversion) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkInversion(LONG* inversion) = 0;
    // MHz.
    virtual HRESULT STDMETHODCALLTYPE put_networkBandwidth(LONG bandwidth) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkBandwidth(LONG* bandwidth) = 0;
};
QEL_DECLARE_IID(IDVBTSettings, "{9F2A3A4C-9269-480A-AC1B-669EE6363D32}");

struct IDVBCSettings : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE LoadNetworksInfoXML(BSTR xmlPath, VARIANT_BOOL* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_providersCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_providerNum(LONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_providerNum(LONG* num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_providerName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networksCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_networkNum(LONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkNum(LONG* num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_networkFrequency(LONG frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkFrequency(LONG* frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_networkQAM(LONG qam) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkQAM(LONG* qam) = 0;
    // ksymbols per second.
    virtual HRESULT STDMETHODCALLTYPE put_networkSymbolRate(LONG rate) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkSymbolRate(LONG* rate) = 0;
};
QEL_DECLARE_IID(IDVBCSettings, "{655CDF07-0612-4F7D-A047-AE111A99D91E}");

struct IATSCSettings : IDispatch
{
    // Tune by physicalChannel instead of networkFrequency (on at first).
    virtual HRESULT STDMETHODCALLTYPE put_tuneByChannelNumbers(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tuneByChannelNumbers(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE LoadNetworksInfoXML(BSTR xmlPath, VARIANT_BOOL* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_physicalChannel(LONG channel) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_physicalChannel(LONG* channel) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_minPhysicalChannel(LONG* channel) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_maxPhysicalChannel(LONG* channel) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_providersCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_providerNum(LONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_providerNum(LONG* num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_providerName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networksCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_networkNum(LONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkNum(LONG* num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_networkFrequency(LONG frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkFrequency(LONG* frequency) = 0;
    // 23 8-VSB, 24 16-VSB.
    virtual HRESULT STDMETHODCALLTYPE put_networkModulation(LONG modulation) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkModulation(LONG* modulation) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_networkSymbolRate(LONG rate) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkSymbolRate(LONG* rate) = 0;
};
QEL_DECLARE_IID(IATSCSettings, "{799DE3C1-B027-4FA4-B63C-6EDB58F8ADE8}");

struct ITransportStreamControl : IDispatch
{
    // Waits for the service information of what the tuner receives (up to about 30 s, the
    // caller's window messages dispatched every 50 ms); result: the number of services.
    virtual HRESULT STDMETHODCALLTYPE StartScan(LONG* result) = 0;
    // Ends a running wait at its next pass.
    virtual HRESULT STDMETHODCALLTYPE StopScan(LONG* result) = 0;
    // 0 before the first scan, 5 while it waits, 100 when it has returned.
    virtual HRESULT STDMETHODCALLTYPE get_scanChannelsProgress(LONG* progress) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_transportStreamID(LONG* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_networkID(LONG* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelsCount(LONG* count) = 0;
    // The current service (an index into the program table).
    virtual HRESULT STDMETHODCALLTYPE put_channelNum(LONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelNum(LONG* num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelProviderName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelScrambled(VARIANT_BOOL* scrambled) = 0;
    // DTV_SERVICE_*.
    virtual HRESULT STDMETHODCALLTYPE get_channelServiceType(LONG* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelServiceID(LONG* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelPMTPID(LONG* pid) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelPCRPID(LONG* pid) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelTeletextPID(LONG* pid) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelVideoPID(LONG* pid) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelAudioStreamsCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_channelAudioStreamIndex(LONG index) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelAudioStreamIndex(LONG* index) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelAudioStreamName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelAudioPID(LONG* pid) = 0;
    // The guide of the current service.
    virtual HRESULT STDMETHODCALLTYPE get_channelEPGEnabled(VARIANT_BOOL* enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_channelEPGEventInfoNum(LONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoNum(LONG* num) = 0;
    // Start as a FILETIME value in local time.
    virtual HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoTime(ULONGLONG* time) = 0;
    // Milliseconds.
    virtual HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoDuration(ULONG* duration) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoLanguage(BSTR* language) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoCaption(BSTR* caption) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoDescription(BSTR* description) = 0;
    // One-dimensional VT_UI1 arrays: service indexes and, at the same positions, audio stream
    // indexes (null: each service's first). A null or empty service array for capture records the
    // whole transport stream.
    virtual HRESULT STDMETHODCALLTYPE SetPreviewChannels(SAFEARRAY* pChannels, SAFEARRAY* pAudioStreamIndexes) = 0;
    // New arrays (lower bound 0) the caller destroys; null for an empty selection.
    virtual HRESULT STDMETHODCALLTYPE GetPreviewChannels(SAFEARRAY** pChannels, SAFEARRAY** pAudioStreamIndexes) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCaptureChannels(SAFEARRAY* pChannels, SAFEARRAY* pAudioStreamIndexes) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCaptureChannels(SAFEARRAY** pChannels, SAFEARRAY** pAudioStreamIndexes) = 0;
};
QEL_DECLARE_IID(ITransportStreamControl, "{C7EB4647-10E0-445B-BE33-3C9D36D5BF39}");

// The event interface of the class (no members; never fired).
struct _IVantorDTVEvents : IDispatch
{};
QEL_DECLARE_IID(_IVantorDTVEvents, "{3EA598A8-9C72-4792-A27D-D06A4D4B9625}");

// Dispatch ids, in the server's namespace: the analog server's header declares some of the same
// names with other numbers.
namespace digital
{
enum VantorDTVDispid : DISPID
{
    DISPID_workMode = 1,
    DISPID_deviceMask = 2,
    DISPID_digitalTVType = 3,
    DISPID_signalStrength = 4,
    DISPID_signalQuality = 5,
    DISPID_tunerPropertyPageAvailable = 11,
    DISPID_videoPropertyPageAvailable = 12,
    DISPID_GetVideoPropertyPage = 13,
    DISPID_GetATSCInterface = 21,
    DISPID_GetDVBSInterface = 22,
    DISPID_GetDVBTInterface = 23,
    DISPID_GetDVBCInterface = 24,
    DISPID_DTV_SetAdditionalParam = 31,
    DISPID_DTV_GetAdditionalParam = 32,

    DISPID_ATSC_tuneByChannelNumbers = 100,
    DISPID_ATSC_LoadNetworksInfoXML = 101,
    DISPID_ATSC_physicalChannel = 102,
    DISPID_ATSC_minPhysicalChannel = 103,
    DISPID_ATSC_maxPhysicalChannel = 104,
    DISPID_ATSC_providersCount = 110,
    DISPID_ATSC_providerNum = 111,
    DISPID_ATSC_providerName = 112,
    DISPID_ATSC_networksCount = 113,
    DISPID_ATSC_networkNum = 114,
    DISPID_ATSC_networkName = 115,
    DISPID_ATSC_networkFrequency = 116,
    DISPID_ATSC_networkModulation = 117,
    DISPID_ATSC_networkSymbolRate = 118,

    DISPID_DVBS_LoadTranspondersInfoXML = 200,
    DISPID_DVBS_satellitesCount = 201,
    DISPID_DVBS_satelliteNum = 202,
    DISPID_DVBS_satelliteName = 203,
    DISPID_DVBS_transpondersCount = 204,
    DISPID_DVBS_transponderNum = 205,
    DISPID_DVBS_transponderName = 207,
    DISPID_DVBS_transponderFrequency = 208,
    DISPID_DVBS_transponderPolarization = 209,
    DISPID_DVBS_transponderSymbolRate = 210,
    DISPID_DVBS_antennaDiSEqC = 220,
    DISPID_DVBS_antennaLNBPower = 221,
    DISPID_DVBS_antennaLNBLowBand = 222,
    DISPID_DVBS_antennaLNBHighBand = 223,
    DISPID_DVBS_antennaLNBHiLoSwitch = 224,
    DISPID_DVBS_antennaLNBToneDataBurst = 225,
    DISPID_DVBS_antennaF22KHzTone = 226,

    // IDVBTSettings uses 300 + n, IDVBCSettings 400 + n, for these n.
    DISPID_NET_LoadNetworksInfoXML = 0,
    DISPID_NET_providersCount = 1,
    DISPID_NET_providerNum = 2,
    DISPID_NET_providerName = 3,
    DISPID_NET_networksCount = 4,
    DISPID_NET_networkNum = 5,
    DISPID_NET_networkName = 6,
    DISPID_NET_networkFrequency = 7,
    DISPID_NET_networkInversion = 8,  // DVB-T
    DISPID_NET_networkBandwidth = 9,  // DVB-T
    DISPID_NET_networkQAM = 8,        // DVB-C
    DISPID_NET_networkSymbolRate = 9, // DVB-C

    DISPID_StartScan = 501,
    DISPID_StopScan = 502,
    DISPID_scanChannelsProgress = 503,
    DISPID_transportStreamID = 511,
    DISPID_networkID = 512,
    DISPID_channelsCount = 521,
    DISPID_channelNum = 522,
    DISPID_channelName = 523,
    DISPID_channelProviderName = 524,
    DISPID_channelScrambled = 525,
    DISPID_channelServiceType = 526,
    DISPID_channelServiceID = 527,
    DISPID_channelPMTPID = 528,
    DISPID_channelPCRPID = 529,
    DISPID_channelTeletextPID = 530,
    DISPID_channelVideoPID = 531,
    DISPID_channelAudioStreamsCount = 532,
    DISPID_channelAudioStreamIndex = 533,
    DISPID_channelAudioStreamName = 534,
    DISPID_channelAudioPID = 535,
    DISPID_channelEPGEnabled = 541,
    DISPID_channelEPGEventInfoCount = 542,
    DISPID_channelEPGEventInfoNum = 543,
    DISPID_channelEPGEventInfoTime = 544,
    DISPID_channelEPGEventInfoDuration = 545,
    DISPID_channelEPGEventInfoLanguage = 546,
    DISPID_channelEPGEventInfoCaption = 547,
    DISPID_channelEPGEventInfoDescription = 548,
    DISPID_SetPreviewChannels = 551,
    DISPID_GetPreviewChannels = 552,
    DISPID_SetCaptureChannels = 553,
    DISPID_GetCaptureChannels = 554,
};
} // namespace digital
