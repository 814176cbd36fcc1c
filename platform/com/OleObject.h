#pragma once
// The in-place activation of a control in its host's window: the interfaces the host (container)
// and the control exchange, as far as a windowed control and its host use them.
//
//   host                                       control
//   CoCreateInstance(clsid, IID_IOleObject) -> the object
//   GetMiscStatus(DVASPECT_CONTENT)         -> OLEMISC_* bits (OLEMISC_SETCLIENTSITEFIRST: the
//                                              site is handed over before anything else)
//   SetClientSite(site)                        the control keeps the site (IOleClientSite, which
//                                              also answers IOleInPlaceSite)
//   DoVerb(OLEIVERB_INPLACEACTIVATE, ...)   -> asks the site's window (GetWindow) and rectangle
//                                              (GetWindowContext) and makes its own window there,
//                                              a child of the site's window, on the calling thread
//   SetObjectRects(pos, clip)                  moves and sizes that window
//   DoVerb(OLEIVERB_HIDE / OLEIVERB_SHOW)      hides or shows it
//   InPlaceDeactivate()                        destroys the window (the site hears of it)
//   Close(OLECLOSE_NOSAVE)                     deactivates and lets the site go
//   SetClientSite(nullptr)
//
// Only the members named here exist: no menus, frames, accelerators, extents, monikers, storage or
// data transfer. A control answers E_NOTIMPL for verbs it does not know.

#include "com/Unknown.h"
#include "win/MessageQueue.h"
#include "win/WindowTypes.h"

// Verbs of IOleObject::DoVerb.
constexpr LONG OLEIVERB_PRIMARY = 0;
constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_OPEN = -2;
constexpr LONG OLEIVERB_HIDE = -3;
constexpr LONG OLEIVERB_UIACTIVATE = -4;
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;

// The aspect GetMiscStatus is asked for.
constexpr DWORD DVASPECT_CONTENT = 1;

// Options of IOleObject::Close.
constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0;
constexpr DWORD OLECLOSE_NOSAVE = 1;
constexpr DWORD OLECLOSE_PROMPTSAVE = 2;

// Status bits of a control (GetMiscStatus, the class's "MiscStatus" registry value).
constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x00000001;
constexpr DWORD OLEMISC_ONLYICONIC = 0x00000002;
constexpr DWORD OLEMISC_INSERTNOTREPLACE = 0x00000004;
constexpr DWORD OLEMISC_STATIC = 0x00000008;
constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x00000010;
constexpr DWORD OLEMISC_CANLINKBYOLE1 = 0x00000020;
constexpr DWORD OLEMISC_ISLINKOBJECT = 0x00000040;
constexpr DWORD OLEMISC_INSIDEOUT = 0x00000080;
constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x00000100;
constexpr DWORD OLEMISC_RENDERINGISDEVICEINDEPENDENT = 0x00000200;
constexpr DWORD OLEMISC_INVISIBLEATRUNTIME = 0x00000400;
constexpr DWORD OLEMISC_ALWAYSRUN = 0x00000800;
constexpr DWORD OLEMISC_ACTSLIKEBUTTON = 0x00001000;
constexpr DWORD OLEMISC_ACTSLIKELABEL = 0x00002000;
constexpr DWORD OLEMISC_NOUIACTIVATE = 0x00004000;
constexpr DWORD OLEMISC_ALIGNABLE = 0x00008000;
constexpr DWORD OLEMISC_SIMPLEFRAME = 0x00010000;
constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x00020000;

// Results of the in-place members.
constexpr HRESULT OLE_E_NOT_INPLACEACTIVE = MakeHResultValue(0x80040010);
constexpr HRESULT OLEOBJ_S_INVALIDVERB = MakeHResultValue(0x00040180);
constexpr HRESULT OLEOBJ_E_NOVERBS = MakeHResultValue(0x80040180);

// The host's side: the place a control lives in.
struct IOleClientSite : public IUnknown
{
    // The control asks its host to make it visible (scroll it into view).
    virtual HRESULT STDMETHODCALLTYPE ShowObject() = 0;
    // The control's window was shown or hidden.
    virtual HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL fShow) = 0;
};
QEL_DECLARE_IID(IOleClientSite, "{00000118-0000-0000-C000-000000000046}");

// An object with a window of its own.
struct IOleWindow : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) = 0;
    virtual HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL fEnterMode) = 0;
};
QEL_DECLARE_IID(IOleWindow, "{00000114-0000-0000-C000-000000000046}");

// The host's side of in-place activation: GetWindow gives the window the control's window is a
// child of.
struct IOleInPlaceSite : public IOleWindow
{
    // S_OK when the control may activate in place now.
    virtual HRESULT STDMETHODCALLTYPE CanInPlaceActivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnInPlaceActivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnUIActivate() = 0;
    // Where the control's window goes and where it is clipped, in the site window's client
    // coordinates.
    virtual HRESULT STDMETHODCALLTYPE GetWindowContext(RECT* lprcPosRect, RECT* lprcClipRect) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() = 0;
    // The control asks for a new position; the host answers with SetObjectRects.
    virtual HRESULT STDMETHODCALLTYPE OnPosRectChange(const RECT* lprcPosRect) = 0;
};
QEL_DECLARE_IID(IOleInPlaceSite, "{00000119-0000-0000-C000-000000000046}");

// The control's side: the object the host embeds.
struct IOleObject : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pClientSite) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** ppClientSite) = 0;
    virtual HRESULT STDMETHODCALLTYPE Close(DWORD dwSaveOption) = 0;
    // pActiveSite may be null (the client site is used); hwndParent and lprcPosRect, when given,
    // replace the site's window and rectangle.
    virtual HRESULT STDMETHODCALLTYPE DoVerb(LONG iVerb, const MSG* lpmsg, IOleClientSite* pActiveSite, LONG lindex,
                                             HWND hwndParent, const RECT* lprcPosRect) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) = 0;
};
QEL_DECLARE_IID(IOleObject, "{00000112-0000-0000-C000-000000000046}");

// The control's side while it is active in place.
struct IOleInPlaceObject : public IOleWindow
{
    // Destroys the control's window; the site hears OnInPlaceDeactivate.
    virtual HRESULT STDMETHODCALLTYPE InPlaceDeactivate() = 0;
    // New position and clipping rectangle (site window coordinates).
    virtual HRESULT STDMETHODCALLTYPE SetObjectRects(const RECT* lprcPosRect, const RECT* lprcClipRect) = 0;
};
QEL_DECLARE_IID(IOleInPlaceObject, "{00000113-0000-0000-C000-000000000046}");
