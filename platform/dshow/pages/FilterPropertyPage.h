#pragma once
// A filter's property page (IPropertyPage): the fields of its kind read from the one filter it is
// given, typed values checked by the kind, written back at Apply. Each page class id is one kind
// (FilterPropertyPages.cpp enters them in the in-process class table). Pages live on the thread
// of the frame that shows them.

#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/PropertyPages.h"
#include "dshow/pages/PageKind.h"

#include <vector>

namespace dshow::pages
{
class FilterPropertyPage : public ComObjectRoot, public IPropertyPage
{
public:
    using Interfaces = InterfaceList<IPropertyPage>;

    explicit FilterPropertyPage(const PageKind& kind) : FKind(kind) {}

    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* pPageSite) override;
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* pPageInfo) override;
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG cObjects, IUnknown** ppUnk) override;
    HRESULT STDMETHODCALLTYPE IsPageDirty() override;
    HRESULT STDMETHODCALLTYPE Apply() override;
    HRESULT STDMETHODCALLTYPE GetFieldCount(ULONG* pCount) override;
    HRESULT STDMETHODCALLTYPE GetField(ULONG iField, BSTR* pLabel, BSTR* pValue, BOOL* pEditable) override;
    HRESULT STDMETHODCALLTYPE SetFieldValue(ULONG iField, LPCOLESTR pszValue) override;

private:
    const PageKind& FKind;
    ComPtr<IPropertyPageSite> FSite;
    ComPtr<IUnknown> FFilter;
    std::vector<PageField> FFields;
    bool FDirty = false;
};

// The page class of one kind, made by its class id.
template <PageKindId Id>
class KindPropertyPage : public FilterPropertyPage
{
public:
    KindPropertyPage() : FilterPropertyPage(PageKindOf(Id)) {}
};
} // namespace dshow::pages
