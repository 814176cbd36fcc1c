#pragma once
// Property pages: an object lists the class ids of its pages (ISpecifyPropertyPages::GetPages,
// the list in CoTaskMemAlloc memory that the caller frees), and OleCreatePropertyFrame shows them
// in a modal frame. The frame itself belongs to the user-interface layer, which installs it with
// com::SetPropertyFrameHandler; this layer only checks the request.
//
// A page is an object made by its class id (CoCreateInstance, IPropertyPage). The frame gives it
// a site (IPropertyPageSite) and the objects it edits, asks for its title, and at Apply or OK has
// it write its changed values to the objects. The pages here make no window of their own: a page
// lists its values as fields (a label, the value as text, editable or not) and the frame shows
// and edits them; a new value the page refuses (SetFieldValue E_INVALIDARG) is not taken.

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

// What a page tells its frame: its title (CoTaskMemAlloc memory the caller frees) and the size it
// would like, in pixels.
struct PROPPAGEINFO
{
    ULONG cb;
    LPOLESTR pszTitle;
    SIZE size;
};

// IPropertyPageSite::OnStatusChange flags.
inline constexpr DWORD PROPPAGESTATUS_DIRTY = 0x1;
inline constexpr DWORD PROPPAGESTATUS_VALIDATE = 0x2;

struct IPropertyPageSite : public IUnknown
{
    // The page's values changed (PROPPAGESTATUS_DIRTY): the frame offers Apply.
    virtual HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* pLocaleID) = 0;
};
QEL_DECLARE_IID(IPropertyPageSite, "{B196B28C-BAB4-101A-B69C-00AA00341D07}");

struct IPropertyPage : public IUnknown
{
    // The site, or null when the frame lets go of the page (the page releases its site then).
    virtual HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* pPageSite) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* pPageInfo) = 0;
    // The objects to edit (the page reads its values from them); cObjects 0 lets go of them.
    // E_NOINTERFACE when the first object is not of the page's kind.
    virtual HRESULT STDMETHODCALLTYPE SetObjects(ULONG cObjects, IUnknown** ppUnk) = 0;
    // S_OK when a value changed since the last Apply, else S_FALSE.
    virtual HRESULT STDMETHODCALLTYPE IsPageDirty() = 0;
    // Writes the changed values to the objects.
    virtual HRESULT STDMETHODCALLTYPE Apply() = 0;

    // The page's values as fields.
    virtual HRESULT STDMETHODCALLTYPE GetFieldCount(ULONG* pCount) = 0;
    // Label and value in BSTRs the caller frees; pEditable may be null.
    virtual HRESULT STDMETHODCALLTYPE GetField(ULONG iField, BSTR* pLabel, BSTR* pValue, BOOL* pEditable) = 0;
    // A new value typed by the user: E_INVALIDARG when the text is no value of the field (the page
    // stays as it was), E_ACCESSDENIED for a field that is not editable.
    virtual HRESULT STDMETHODCALLTYPE SetFieldValue(ULONG iField, LPCOLESTR pszValue) = 0;
};
QEL_DECLARE_IID(IPropertyPage, "{B196B28D-BAB4-101A-B69C-00AA00341D07}");

// Without pages the call shows nothing and answers S_OK. With pages it hands the request to the
// installed frame; with no frame installed it answers E_NOTIMPL.
HRESULT OleCreatePropertyFrame(HWND hwndOwner, UINT x, UINT y, LPCOLESTR lpszCaption, ULONG cObjects, LPUNKNOWN* ppUnk,
                               ULONG cPages, LPCLSID pPageClsID, LCID lcid, DWORD dwReserved, LPVOID pvReserved);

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
