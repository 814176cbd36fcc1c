/*
 * Declares the tuner as two COM interfaces, the general IAMTuner and IAMTVTuner, which extends it
 * with television formats, inputs and frequencies. Clients set a channel, country and input, then
 * read back signal and frequencies. To hear of changes, a client implements IAMTunerNotification
 * and registers it.
 */
#pragma once
// The TV tuner of an analog card (IAMTuner, IAMTVTuner): channels in the country's channel plan,
// inputs and their type (antenna or cable), modes, signal and frequencies (Hz).

#include "com/Unknown.h"

// Cable is 0, so a zeroed variable already means cable and cannot serve as "not set".
enum TunerInputType : LONG
{
    TunerInputCable = 0,
    TunerInputAntenna = 1,
};

// Apart from DEFAULT, which is 0, the modes are bits: GetAvailableModes can return 0x3 for TV and
// FM radio, while put_Mode takes one.
enum AMTunerModeType : LONG
{
    AMTUNER_MODE_DEFAULT = 0x0000,
    AMTUNER_MODE_TV = 0x0001,
    AMTUNER_MODE_FM_RADIO = 0x0002,
    AMTUNER_MODE_AM_RADIO = 0x0004,
    AMTUNER_MODE_DSS = 0x0008,
};

// Negative, so that they cannot be confused with real subchannel numbers.
enum AMTunerSubChannel : LONG
{
    AMTUNER_SUBCHAN_NO_TUNE = -2,
    AMTUNER_SUBCHAN_DEFAULT = -1,
};

// "Cannot tell" is -1, which is also non-zero: compare with AMTUNER_SIGNALPRESENT instead of
// testing for truth.
enum AMTunerSignalStrength : LONG
{
    AMTUNER_HASNOSIGNALSTRENGTH = -1,
    AMTUNER_NOSIGNAL = 0,
    AMTUNER_SIGNALPRESENT = 1,
};

enum AMTunerEventType : LONG
{
    AMTUNER_EVENT_CHANGED = 0x0001,
};

// Implemented by the client and called by the tuner, the reverse of the other interfaces here.
struct IAMTunerNotification : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE OnEvent(AMTunerEventType Event) = 0;
};
QEL_DECLARE_IID(IAMTunerNotification, "{211A8760-03AC-11D1-8D13-00AA00BD8339}");

struct IAMTuner : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE put_Channel(LONG lChannel, LONG lVideoSubChannel, LONG lAudioSubChannel) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Channel(LONG* plChannel, LONG* plVideoSubChannel,
                                                  LONG* plAudioSubChannel) = 0;
    virtual HRESULT STDMETHODCALLTYPE ChannelMinMax(LONG* lChannelMin, LONG* lChannelMax) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_CountryCode(LONG lCountryCode) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CountryCode(LONG* plCountryCode) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TuningSpace(LONG lTuningSpace) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TuningSpace(LONG* plTuningSpace) = 0;
    virtual HRESULT STDMETHODCALLTYPE Logon(HANDLE hCurrentUser) = 0;
    virtual HRESULT STDMETHODCALLTYPE Logout() = 0;
    virtual HRESULT STDMETHODCALLTYPE SignalPresent(LONG* plSignalStrength) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Mode(AMTunerModeType lMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Mode(AMTunerModeType* plMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAvailableModes(LONG* plModes) = 0;
    // lEvents is a mask of AMTunerEventType bits; pass the same pointer to the unregister call to
    // end the notifications.
    virtual HRESULT STDMETHODCALLTYPE RegisterNotificationCallBack(IAMTunerNotification* pNotify, LONG lEvents) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnRegisterNotificationCallBack(IAMTunerNotification* pNotify) = 0;
};
QEL_DECLARE_IID(IAMTuner, "{211A8761-03AC-11D1-8D13-00AA00BD8339}");

// Its methods follow those of IAMTuner in the vtable, so a pointer to it also works as an
// IAMTuner; adding a method to the base would shift them all.
struct IAMTVTuner : IAMTuner
{
    // Returns AnalogVideoStandard bits as a LONG, which spares this header an include of the
    // decoder's.
    virtual HRESULT STDMETHODCALLTYPE get_AvailableTVFormats(LONG* lAnalogVideoStandard) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TVFormat(LONG* plAnalogVideoStandard) = 0;
    virtual HRESULT STDMETHODCALLTYPE AutoTune(LONG lChannel, LONG* plFoundSignal) = 0;
    // Separate from AutoTune, so a search result is kept when the client asks for it.
    virtual HRESULT STDMETHODCALLTYPE StoreAutoTune() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NumInputConnections(LONG* plNumInputConnections) = 0;
    // lIndex selects an input, from 0 up to one less than get_NumInputConnections reports.
    virtual HRESULT STDMETHODCALLTYPE put_InputType(LONG lIndex, TunerInputType InputType) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_InputType(LONG lIndex, TunerInputType* pInputType) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ConnectInput(LONG lIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ConnectInput(LONG* plIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VideoFrequency(LONG* lFreq) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AudioFrequency(LONG* lFreq) = 0;
};
QEL_DECLARE_IID(IAMTVTuner, "{211A8766-03AC-11D1-8D13-00AA00BD8339}");
