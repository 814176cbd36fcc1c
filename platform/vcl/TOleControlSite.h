#pragma once
// The place a TOleControl gives its control: the client site and in-place site the control talks
// to. GetWindow is the host's window (the control's window becomes its child), GetWindowContext
// its client area. The site lives as long as the control holds it; the host detaches it when it
// goes, after which the site answers as if there were no window.

#include "com/ComObject.h"
#include "com/OleObject.h"

class TOleControl;

class TOleControlSite : public ComObjectRoot, public IOleClientSite, public IOleInPlaceSite
{
public:
    using Interfaces = InterfaceList<IOleClientSite, IOleInPlaceSite, InterfaceVia<IOleWindow, IOleInPlaceSite>>;

    explicit TOleControlSite(TOleControl* Owner) : FOwner(Owner) {}

    // The host goes: the site forgets it.
    void Detach() { FOwner = nullptr; }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return FOwner ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(RECT* lprcPosRect, RECT* lprcClipRect) override;
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    // The control asks for another position: the host decides it (its bounds), so the control
    // gets the client area again.
    HRESULT STDMETHODCALLTYPE OnPosRectChange(const RECT* lprcPosRect) override;

private:
    TOleControl* FOwner; // touched on the host's thread only
};
