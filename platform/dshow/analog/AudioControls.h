#pragma once
// Sound controls of analog devices: the inputs of an audio capture device (IAMAudioInputMixer on
// each input pin) and the sound mode of a TV audio filter (IAMTVAudio).

#include "dshow/analog/TVTuner.h"
#include "dshow/graph/FilterInterfaces.h"

// Of the mixer's members, the switch, mono, level and balance are kept here.
struct IAMAudioInputMixer : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE put_Enable(BOOL fEnable) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Enable(BOOL* pfEnable) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Mono(BOOL fMono) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Mono(BOOL* pfMono) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MixLevel(double Level) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MixLevel(double* pLevel) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Pan(double Pan) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Pan(double* pPan) = 0;
};
QEL_DECLARE_IID(IAMAudioInputMixer, "{54C39221-8380-11D0-B3F0-00AA003761C5}");

enum TVAudioMode : LONG
{
    AMTVAUDIO_MODE_MONO = 0x0001,
    AMTVAUDIO_MODE_STEREO = 0x0002,
    AMTVAUDIO_MODE_LANG_A = 0x0010,
    AMTVAUDIO_MODE_LANG_B = 0x0020,
    AMTVAUDIO_MODE_LANG_C = 0x0040,
};

struct IAMTVAudio : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetHardwareSupportedTVAudioModes(LONG* plModes) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAvailableTVAudioModes(LONG* plModes) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TVAudioMode(LONG* plMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TVAudioMode(LONG lMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE RegisterNotificationCallBack(IAMTunerNotification* pNotify, LONG lEvents) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnRegisterNotificationCallBack(IAMTunerNotification* pNotify) = 0;
};
QEL_DECLARE_IID(IAMTVAudio, "{83EC1C30-23D1-11D1-99E6-00A0C9560266}");
