#pragma once
// The file player control: opens a recorded file, plays, pauses and seeks it through a
// FilePlayback, shows its pictures in the output window, and answers its properties both through
// its interface and through IDispatch by their dispatch ids. It is a windowed ActiveX control: a
// host that activates it in place gets its window, which shows the pictures and fires the mouse
// events; a caller without a host hands it an output window instead (set_OutputWindow).

#include "com/ComControl.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/ConnectionPointContainerImpl.h"
#include "com/Property.h"
#include "media/player/FilePlayback.h"
#include "media/player/QELKessar.h"

#include <memory>
#include <mutex>

class CTamrinPlayerCtrl : public ComObjectRoot,
                          public ITamrinPlayerCtrl,
                          public com::ComControl,
                          public ConnectionPointContainerImpl
{
public:
    using Interfaces =
        InterfaceList<ITamrinPlayerCtrl, InterfaceVia<IDispatch, ITamrinPlayerCtrl>, IOleObject, IOleInPlaceObject,
                      InterfaceVia<IOleWindow, IOleInPlaceObject>, IConnectionPointContainer>;

    // Inside-out, activated when visible, given its client site first.
    static constexpr DWORD MiscStatusBits = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_INSIDEOUT |
                                            OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

    CTamrinPlayerCtrl() : ComControl(MiscStatusBits) { AddConnectionPoint(FEvents); }
    void FinalRelease();

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override;

    HRESULT STDMETHODCALLTYPE get_PlayState(LONG* state) override;
    HRESULT STDMETHODCALLTYPE get_Position(double* ms) override;
    HRESULT STDMETHODCALLTYPE get_Duration(double* ms) override;
    HRESULT STDMETHODCALLTYPE get_VideoWidth(LONG* width) override;
    HRESULT STDMETHODCALLTYPE get_VideoHeight(LONG* height) override;
    HRESULT STDMETHODCALLTYPE get_AudioVolume(LONG* volume) override;
    HRESULT STDMETHODCALLTYPE put_AudioVolume(LONG volume) override;
    HRESULT STDMETHODCALLTYPE get_AudioMute(VARIANT_BOOL* mute) override;
    HRESULT STDMETHODCALLTYPE put_AudioMute(VARIANT_BOOL mute) override;
    HRESULT STDMETHODCALLTYPE OpenFile(BSTR path, VARIANT_BOOL* ok) override;
    HRESULT STDMETHODCALLTYPE GetFileVideoFormat(IUnknown** format) override;
    HRESULT STDMETHODCALLTYPE CloseFile() override;
    HRESULT STDMETHODCALLTYPE Play() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Seek(double ms) override;
    HRESULT STDMETHODCALLTYPE SnapShot(LONG reserved, IUnknown* reservedObject) override;
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR name, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE set_OutputWindow(HWND window) override;
    HRESULT STDMETHODCALLTYPE OnPaint(HDC dc) override;

protected:
    // The control window: pictures on WM_PAINT, the mouse events.
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void PictureChanged();
    // A mouse event with the position of the message's lParam.
    void FireMouse(DISPID id, LPARAM lParam);
    void FirePlayStop();
    // Hands the volume and mute settings to the playback.
    void ApplyVolume();

    std::mutex FLock; // guarded by FLock: FWindow, FVolume, FMute, FPlayback, FSnapShot, FHasSnapShot
    HWND FWindow = nullptr;
    com::Property<LONG> FVolume{100, 0, 100};
    com::Property<bool> FMute;
    std::unique_ptr<media::FilePlayback> FPlayback;
    media::BgraPicture FSnapShot;
    bool FHasSnapShot = false;
    ConnectionPoint FEvents{this, IID_ITamrinPlayerCtrlEvents};
};
