#pragma once
// The control side of in-place activation for a windowed control (OleObject.h): IOleObject and
// IOleInPlaceObject over the control's window (ControlWindow). A control class derives from
// ComObjectRoot, ComControl and its own interfaces, lists IOleObject, IOleInPlaceObject and
// InterfaceVia<IOleWindow, IOleInPlaceObject> among its Interfaces, passes its status bits to the
// constructor and handles its window's messages in ProcessWindowMessage:
//
//     class CMyControl : public ComObjectRoot, public com::ComControl, public IMyControl ...
//     {
//     public:
//         CMyControl() : ComControl(OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE) {}
//     protected:
//         bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) override;
//     };
//
// Activation (DoVerb with OLEIVERB_INPLACEACTIVATE, OLEIVERB_SHOW, OLEIVERB_UIACTIVATE or
// OLEIVERB_PRIMARY) asks the site whether it may (CanInPlaceActivate), tells it
// (OnInPlaceActivate), takes its window and rectangle (GetWindow, GetWindowContext, or the
// arguments when given) and makes the control's window there, visible; OLEIVERB_HIDE hides it.
// Everything runs on the caller's thread, which must be the host's (the window is made there).
// Close deactivates and drops the in-place site; the client site stays until SetClientSite(null).

#include "com/ComPtr.h"
#include "com/ControlWindow.h"
#include "com/OleObject.h"

namespace com
{
class ComControl : public IOleObject, public IOleInPlaceObject, public ControlWindow
{
public:
    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pClientSite) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** ppClientSite) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD dwSaveOption) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG iVerb, const MSG* lpmsg, IOleClientSite* pActiveSite, LONG lindex,
                                     HWND hwndParent, const RECT* lprcPosRect) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) override;

    // IOleWindow: the control's window (E_FAIL while it has none).
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL fEnterMode) override;

    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(const RECT* lprcPosRect, const RECT* lprcClipRect) override;

    bool InPlaceActive() const { return FInPlaceActive; }

protected:
    explicit ComControl(DWORD miscStatus) : FMiscStatus(miscStatus) {}
    ~ComControl() override = default;

    // The site rectangle the window was last given (site window coordinates).
    const RECT& PosRect() const { return FPosRect; }

private:
    HRESULT InPlaceActivate(LONG verb, IOleClientSite* activeSite, HWND parent, const RECT* posRect);

    // All touched on the host's thread only (no lock).
    ComPtr<IOleClientSite> FClientSite;
    ComPtr<IOleInPlaceSite> FInPlaceSite;
    RECT FPosRect{};
    bool FInPlaceActive = false;
    const DWORD FMiscStatus;
};
} // namespace com
