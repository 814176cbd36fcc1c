/*
 * Routes a property frame request to the handler installed by the user-interface layer:
 * SetPropertyFrameHandler stores it under a mutex, and OleCreatePropertyFrame checks its
 * arguments, packs them into one struct and calls a copy of the handler.
 */
#include "com/PropertyPages.h"

#include <mutex>

namespace
{
std::mutex HandlerMutex; // guards Handler()
com::PropertyFrameHandler& Handler()
{
    // Allocated once and never deleted, so calls made during static destruction still find it.
    static com::PropertyFrameHandler* const handler = new com::PropertyFrameHandler();
    return *handler;
}
} // namespace

namespace com
{
void SetPropertyFrameHandler(PropertyFrameHandler handler)
{
    std::lock_guard lock(HandlerMutex);
    Handler() = std::move(handler);
}
} // namespace com

HRESULT OleCreatePropertyFrame(HWND hwndOwner, UINT x, UINT y, LPCOLESTR lpszCaption, ULONG cObjects, LPUNKNOWN* ppUnk,
                               ULONG cPages, LPCLSID pPageClsID, LCID lcid, DWORD, LPVOID)
{
    if ((cObjects > 0 && !ppUnk) || (cPages > 0 && !pPageClsID))
        return E_POINTER;
    if (cPages == 0)
        return S_OK; // no property pages: nothing to show
    // The handler is copied and called after the mutex is released, so it can block in a modal
    // frame or install another handler without deadlock.
    com::PropertyFrameHandler handler;
    {
        std::lock_guard lock(HandlerMutex);
        handler = Handler();
    }
    if (!handler)
        return E_NOTIMPL;
    // Object pointers are copied without AddRef; the caller's references must last through the
    // call.
    com::PropertyFrameRequest request{hwndOwner,
                                      x,
                                      y,
                                      lpszCaption ? lpszCaption : "",
                                      std::vector<IUnknown*>(ppUnk, ppUnk + cObjects),
                                      std::vector<CLSID>(pPageClsID, pPageClsID + cPages),
                                      lcid};
    return handler(request);
}
