#pragma once
// Property pages: an object lists the class ids of its pages (ISpecifyPropertyPages::GetPages,
// the list in CoTaskMemAlloc memory that the caller frees), and OleCreatePropertyFrame shows them
// in a modal frame. The frame itself belongs to the user-interface layer, which installs it with
// com::SetPropertyFrameHandler; this layer only checks the request.

#include "com/Dispatch.h"

#include <functional>
#include <vector>

struct CAUUID
{
    ULONG cElems;
    GUID* pElems;
};

struct ISpecifyPropertyPages : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pPages) = 0;
};
QEL_DECLARE_IID(ISpecifyPropertyPages, "{B196B28B-BAB4-101A-B69C-00AA00341D07}");

// Without pages the call shows nothing and answers S_OK. With pages it hands the request to the
// installed frame; with no frame installed it answers E_NOTIMPL.
HRESULT OleCreatePropertyFrame(HWND hwndOwner, UINT x, UINT y, LPCOLESTR lpszCaption, ULONG cObjects,
                               LPUNKNOWN* ppUnk, ULONG cPages, LPCLSID pPageClsID, LCID lcid, DWORD dwReserved,
                               LPVOID pvReserved);

namespace com
{
struct PropertyFrameRequest
{
    HWND Owner;
    UINT X;
    UINT Y;
    std::string Caption;
    std::vector<IUnknown*> Objects;
    std::vector<CLSID> Pages;
    LCID Locale;
};

using PropertyFrameHandler = std::function<HRESULT(const PropertyFrameRequest&)>;

// Installs (or, with an empty function, removes) the frame that shows property pages.
void SetPropertyFrameHandler(PropertyFrameHandler handler);
} // namespace com
