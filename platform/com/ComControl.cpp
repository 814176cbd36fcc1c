/*
 * Runs the in-place activation of a windowed control. DoVerb sends the showing verbs to
 * InPlaceActivate, which negotiates with the host's site, creates the window and reports back;
 * InPlaceDeactivate undoes this, and Close also drops the in-place site. The active flag, the
 * in-place site and the window have to change together, in an order that holds up when the site or
 * a window message calls back in.
 */
#include "com/ComControl.h"

#include "win/WindowPlacement.h"

namespace com
{
HRESULT ComControl::SetClientSite(IOleClientSite* pClientSite)
{
    FClientSite = pClientSite;
    return S_OK;
}

HRESULT ComControl::GetClientSite(IOleClientSite** ppClientSite)
{
    return FClientSite.CopyTo(ppClientSite);
}

HRESULT ComControl::Close(DWORD)
{
    InPlaceDeactivate();
    FInPlaceSite = nullptr;
    return S_OK;
}

HRESULT ComControl::DoVerb(LONG iVerb, const MSG*, IOleClientSite* pActiveSite, LONG, HWND hwndParent,
                           const RECT* lprcPosRect)
{
    switch (iVerb)
    {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE:
        return InPlaceActivate(iVerb, pActiveSite, hwndParent, lprcPosRect);
    // Hiding keeps the window and the activation, so a later show verb only has to make the window
    // visible again.
    case OLEIVERB_HIDE:
        if (WindowHandle())
        {
            ShowWindow(WindowHandle(), SW_HIDE);
            if (FClientSite)
                FClientSite->OnShowWindow(FALSE);
        }
        return S_OK;
    default:
        return E_NOTIMPL;
    }
}

HRESULT ComControl::InPlaceActivate(LONG verb, IOleClientSite* activeSite, HWND parent, const RECT* posRect)
{
    // A site passed with the verb is used for this activation only; it does not replace the stored
    // client site.
    IOleClientSite* site = activeSite ? activeSite : FClientSite.Get();
    if (FInPlaceActive && !WindowHandle())
    {
        // The window went with its parent's: the activation is over.
        FInPlaceActive = false;
        if (FInPlaceSite)
            FInPlaceSite->OnInPlaceDeactivate();
        FInPlaceSite = nullptr;
    }
    if (!FInPlaceActive)
    {
        ComPtr<IOleInPlaceSite> inPlaceSite;
        if (!site || FAILED(site->QueryInterface(IID_PPV_ARGS(&inPlaceSite))) || !inPlaceSite)
            return E_UNEXPECTED;
        // Compared with S_OK rather than tested with FAILED, because a site refuses with S_FALSE,
        // which is a success code.
        if (inPlaceSite->CanInPlaceActivate() != S_OK)
            return E_FAIL;
        RECT pos{};
        RECT clip{};
        if (FAILED(inPlaceSite->GetWindowContext(&pos, &clip)))
            pos = RECT{};
        // The caller's rectangle takes precedence over the site's, and an empty one remains if
        // neither supplies it.
        if (posRect)
            pos = *posRect;
        if (!parent && FAILED(inPlaceSite->GetWindow(&parent)))
            return E_FAIL;
        if (!parent)
            return E_FAIL;
        inPlaceSite->OnInPlaceActivate();
        // State is set before the window is created, so messages handled during creation already
        // see the control as active with its rectangle.
        FInPlaceSite = inPlaceSite;
        FPosRect = pos;
        FInPlaceActive = true;
        if (!CreateControlWindow(parent, pos, true))
        {
            // Rolls the activation back and gives the site the deactivation that matches
            // OnInPlaceActivate. The local pointer keeps the site alive after the member is
            // cleared.
            FInPlaceActive = false;
            FInPlaceSite = nullptr;
            inPlaceSite->OnInPlaceDeactivate();
            return E_FAIL;
        }
    }
    else
    {
        if (posRect)
            SetObjectRects(posRect, posRect);
        // Brings back a window hidden by OLEIVERB_HIDE without activating it.
        if (WindowHandle())
            ShowWindow(WindowHandle(), SW_SHOWNA);
    }
    if (verb == OLEIVERB_UIACTIVATE && FInPlaceSite)
        FInPlaceSite->OnUIActivate();
    if (FClientSite)
        FClientSite->OnShowWindow(TRUE);
    return S_OK;
}

HRESULT ComControl::GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus)
{
    if (!pdwStatus)
        return E_POINTER;
    *pdwStatus = dwAspect == DVASPECT_CONTENT ? FMiscStatus : 0;
    return S_OK;
}

HRESULT ComControl::GetWindow(HWND* phwnd)
{
    if (!phwnd)
        return E_POINTER;
    *phwnd = WindowHandle();
    return *phwnd ? S_OK : E_FAIL;
}

HRESULT ComControl::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

HRESULT ComControl::InPlaceDeactivate()
{
    if (!FInPlaceActive)
        return S_OK;
    // Clearing the flag first makes a nested call during window destruction return at once, so the
    // site is told only once.
    FInPlaceActive = false;
    DestroyControlWindow();
    if (FInPlaceSite)
        FInPlaceSite->OnInPlaceDeactivate();
    return S_OK;
}

HRESULT ComControl::SetObjectRects(const RECT* lprcPosRect, const RECT*)
{
    if (!lprcPosRect)
        return E_POINTER;
    // The rectangle is stored even when there is no window and the call fails.
    FPosRect = *lprcPosRect;
    if (!WindowHandle())
        return OLE_E_NOT_INPLACEACTIVE;
    // Converts edges to a size: left 10 and right 330 give width 320. The clip rectangle is not
    // used.
    SetWindowPos(WindowHandle(), nullptr, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                 lprcPosRect->bottom - lprcPosRect->top, SWP_NOZORDER | SWP_NOACTIVATE);
    return S_OK;
}
} // namespace com
