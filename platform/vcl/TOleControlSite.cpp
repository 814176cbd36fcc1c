/*
 * Answers the hosted control's questions about its window and place from the owning TOleControl,
 * and fails with E_FAIL once that owner is detached.
 */
#include "vcl/TOleControlSite.h"

#include "vcl/TOleControl.h"

HRESULT TOleControlSite::GetWindow(HWND* phwnd)
{
    if (!phwnd)
        return E_POINTER;
    *phwnd = FOwner && FOwner->HandleAllocated() ? FOwner->Handle() : nullptr;
    return *phwnd ? S_OK : E_FAIL;
}

HRESULT TOleControlSite::GetWindowContext(RECT* lprcPosRect, RECT* lprcClipRect)
{
    if (!lprcPosRect || !lprcClipRect)
        return E_POINTER;
    const TRect Client = FOwner ? FOwner->ClientRect() : TRect();
    *lprcPosRect = RECT{Client.left, Client.top, Client.right, Client.bottom};
    *lprcClipRect = *lprcPosRect;
    return FOwner ? S_OK : E_FAIL;
}

HRESULT TOleControlSite::OnPosRectChange(const RECT*)
{
    // During activation this has no effect, since the host takes the in-place interface only after
    // DoVerb returns.
    if (FOwner)
        FOwner->UpdateObjectRects();
    return S_OK;
}
