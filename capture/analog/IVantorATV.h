#pragma once
// The analog capture server's tuning interface (IVantorATV, dual, the default interface of the
// class CVantorATV, ProgID "QELVantorATV.VantorATV"), with its identifiers and dispatch ids. A
// header for callers: the tuner control creates the server by class id, the program calls this
// interface through the control's GetControlInterface (control 3). The server object also answers
// IQELVantorDevice (common/QELVantorDevice.h).
//
// Counts, indexes, modes and the country code are unsigned 32-bit; channel numbers, the found-signal
// value and frequencies (Hz) signed 32-bit; flags VARIANT_BOOL; names new BSTRs the caller frees.
// Every member answers E_POINTER for a null out pointer.

#include "com/Dispatch.h"

struct IVantorATV : IDispatch
{
    // True only when the last channel change succeeded and the tuner reports a signal.
    virtual HRESULT STDMETHODCALLTYPE IsSignalPresent(VARIANT_BOOL* pPresent) = 0;
    // Auto-tunes the current channel; the out value is the tuner's found-signal result.
    virtual HRESULT STDMETHODCALLTYPE AutoTune(LONG* pFoundSignal) = 0;
    // Fine-tunes the current channel to this video frequency (Hz).
    virtual HRESULT STDMETHODCALLTYPE ManualTune(LONG frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE StoreTune() = 0;

    virtual HRESULT STDMETHODCALLTYPE get_tvTunerModeCount(ULONG* pCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tvTunerModeNum(ULONG* pNum) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_tvTunerModeNum(ULONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tvTunerModeName(BSTR* pName) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_appliedTVTunerModeNum(ULONG* pNum) = 0;
    // 0 cable, any other value antenna.
    virtual HRESULT STDMETHODCALLTYPE get_tunerInputMode(ULONG* pMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_tunerInputMode(ULONG mode) = 0;

    virtual HRESULT STDMETHODCALLTYPE get_countryCodeCount(ULONG* pCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_countryCodeNum(ULONG* pNum) = 0;
    // Also chooses the pending video standard for the country; E_INVALIDARG outside the table.
    virtual HRESULT STDMETHODCALLTYPE put_countryCodeNum(ULONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_countryCodeName(BSTR* pName) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_countryCodeValue(ULONG* pCode) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_countryTuningSpaceEnabled(VARIANT_BOOL* pEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_countryTuningSpaceEnabled(VARIANT_BOOL enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_appliedCountryCodeNum(ULONG* pNum) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_appliedCountryTuningSpaceEnabled(VARIANT_BOOL* pEnabled) = 0;

    virtual HRESULT STDMETHODCALLTYPE get_channelNum(LONG* pChannel) = 0;
    // Tunes the channel at once; the result is the tuner's (S_FALSE without a tuner).
    virtual HRESULT STDMETHODCALLTYPE put_channelNum(LONG channel) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelNumMin(LONG* pMin) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelNumMax(LONG* pMax) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelVideoFrequency(LONG* pFrequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelAudioFrequency(LONG* pFrequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_channelVideoFrequencyDefault(LONG* pFrequency) = 0;

    virtual HRESULT STDMETHODCALLTYPE get_videoStandardCount(ULONG* pCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_videoStandardNum(ULONG* pNum) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_videoStandardNum(ULONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_videoStandardName(BSTR* pName) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_appliedVideoStandardNum(ULONG* pNum) = 0;

    virtual HRESULT STDMETHODCALLTYPE get_tunerPropertyPageAvailable(VARIANT_BOOL* pAvailable) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_videoPropertyPageAvailable(VARIANT_BOOL* pAvailable) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_encoderPropertyPageAvailable(VARIANT_BOOL* pAvailable) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_audioPropertyPageAvailable(VARIANT_BOOL* pAvailable) = 0;
    // The filter (when pIFilter is given) and its ISpecifyPropertyPages, both with a reference;
    // the page pointer is null when the filter is missing or offers no pages.
    virtual HRESULT STDMETHODCALLTYPE GetVideoPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEncoderPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAudioPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) = 0;

    // The same three members as IQELVantorDevice's.
    virtual HRESULT STDMETHODCALLTYPE GetLastError(LONG* pNumber, BSTR* pText) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) = 0;
};
QEL_DECLARE_IID(IVantorATV, "{2C966207-505F-4845-9A17-7F7777B1E18E}");

inline constexpr CLSID CLSID_CVantorATV = com::MakeGuid("{8F9C8BDA-F14F-4998-B674-A9CB42E580FA}");
inline constexpr GUID LIBID_QELVantorATV = com::MakeGuid("{E11CC683-E2D5-4B88-9AC0-81E083D1465B}");

// Dispatch ids of IVantorATV, in the server's namespace: the digital server's header declares some
// of the same names with other numbers.
namespace analog
{
enum VantorATVDispid : DISPID
{
    DISPID_IsSignalPresent = 501,
    DISPID_AutoTune = 502,
    DISPID_ManualTune = 503,
    DISPID_StoreTune = 504,
    DISPID_tvTunerModeCount = 511,
    DISPID_tvTunerModeNum = 512,
    DISPID_tvTunerModeName = 513,
    DISPID_appliedTVTunerModeNum = 514,
    DISPID_tunerInputMode = 515,
    DISPID_countryCodeCount = 517,
    DISPID_countryCodeNum = 518,
    DISPID_countryCodeName = 519,
    DISPID_countryCodeValue = 520,
    DISPID_countryTuningSpaceEnabled = 521,
    DISPID_appliedCountryCodeNum = 522,
    DISPID_appliedCountryTuningSpaceEnabled = 523,
    DISPID_channelNum = 525,
    DISPID_channelNumMin = 526,
    DISPID_channelNumMax = 527,
    DISPID_channelVideoFrequency = 528,
    DISPID_channelAudioFrequency = 529,
    DISPID_channelVideoFrequencyDefault = 530,
    DISPID_videoStandardCount = 535,
    DISPID_videoStandardNum = 536,
    DISPID_videoStandardName = 537,
    DISPID_appliedVideoStandardNum = 538,
    DISPID_tunerPropertyPageAvailable = 550,
    DISPID_videoPropertyPageAvailable = 551,
    DISPID_encoderPropertyPageAvailable = 552,
    DISPID_audioPropertyPageAvailable = 553,
    DISPID_GetVideoPropertyPage = 554,
    DISPID_GetEncoderPropertyPage = 555,
    DISPID_GetAudioPropertyPage = 556,
    DISPID_ATV_GetLastError = 600,
    DISPID_ATV_SetAdditionalParam = 601,
    DISPID_ATV_GetAdditionalParam = 602,
};
} // namespace analog

// Analog device types ("ATV_DeviceType", VT_UI1).
constexpr BYTE MPEG2_PS = 1;              // the device (or an encoder behind it) delivers a program stream
constexpr BYTE MPEG2_TS = 2;              // it delivers a transport stream
constexpr BYTE NOSTREAM_AUDIO_NORMAL = 3; // uncompressed video; the capture filter delivers the sound
constexpr BYTE NOSTREAM_AUDIO_NONE = 4;   // uncompressed video; sound from a separate audio device
