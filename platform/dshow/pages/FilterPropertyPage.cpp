/*
 * Keeps a page's working copy of a filter's fields between the frame and the filter. SetObjects
 * fills the copy through the kind's Read, SetFieldValue changes it through Check and marks it
 * dirty, and Apply sends it out through Write. The filter itself is changed only in Apply, so
 * edits that were not applied are lost when SetObjects is called again.
 */
#include "dshow/pages/FilterPropertyPage.h"

#include "com/TaskMemory.h"

#include <cstring>

namespace dshow::pages
{
HRESULT FilterPropertyPage::SetPageSite(IPropertyPageSite* pPageSite)
{
    FSite = pPageSite;
    return S_OK;
}

HRESULT FilterPropertyPage::GetPageInfo(PROPPAGEINFO* pPageInfo)
{
    if (!pPageInfo)
        return E_POINTER;
    const std::size_t length = std::strlen(FKind.Title);
    // Allocated as task memory because the caller frees the title; the extra character is the
    // ending zero.
    auto* title = static_cast<OLECHAR*>(CoTaskMemAlloc(length + 1));
    if (!title)
        return E_OUTOFMEMORY;
    std::memcpy(title, FKind.Title, length + 1);
    pPageInfo->cb = sizeof(PROPPAGEINFO);
    pPageInfo->pszTitle = title;
    // Room for a label and a value per field, at the frame's row height.
    pPageInfo->size = SIZE{300, 40 + 28 * static_cast<LONG>(FFields.empty() ? 4 : FFields.size())};
    return S_OK;
}

HRESULT FilterPropertyPage::SetObjects(ULONG cObjects, IUnknown** ppUnk)
{
    if (cObjects == 0)
    {
        FFilter = nullptr;
        FFields.clear();
        FDirty = false;
        return S_OK;
    }
    if (!ppUnk || !ppUnk[0])
        return E_POINTER;
    // Read into a local list, so that an object of the wrong kind leaves the current filter,
    // fields and edits as they were.
    std::vector<PageField> fields;
    if (!FKind.Read(ppUnk[0], fields))
        return E_NOINTERFACE;
    FFilter = ppUnk[0];
    FFields = std::move(fields);
    FDirty = false;
    return S_OK;
}

HRESULT FilterPropertyPage::IsPageDirty()
{
    return FDirty ? S_OK : S_FALSE;
}

HRESULT FilterPropertyPage::Apply()
{
    if (!FDirty)
        return S_OK;
    if (!FFilter || !FKind.Write)
        return E_UNEXPECTED;
    const HRESULT hr = FKind.Write(FFilter.Get(), FFields);
    // The page stays dirty after a failed write, so Apply can be tried again with the same values.
    if (FAILED(hr))
        return hr;
    // Read again: the page shows what the filter took.
    std::vector<PageField> fields;
    if (FKind.Read(FFilter.Get(), fields))
        FFields = std::move(fields);
    FDirty = false;
    return S_OK;
}

HRESULT FilterPropertyPage::GetFieldCount(ULONG* pCount)
{
    if (!pCount)
        return E_POINTER;
    *pCount = static_cast<ULONG>(FFields.size());
    return S_OK;
}

HRESULT FilterPropertyPage::GetField(ULONG iField, BSTR* pLabel, BSTR* pValue, BOOL* pEditable)
{
    if (!pLabel || !pValue)
        return E_POINTER;
    *pLabel = nullptr;
    *pValue = nullptr;
    if (iField >= FFields.size())
        return E_INVALIDARG;
    const PageField& field = FFields[iField];
    *pLabel = SysAllocString(field.Label.c_str());
    *pValue = SysAllocString(field.Value.c_str());
    if (pEditable)
        *pEditable = field.Editable ? TRUE : FALSE;
    return S_OK;
}

HRESULT FilterPropertyPage::SetFieldValue(ULONG iField, LPCOLESTR pszValue)
{
    if (!pszValue)
        return E_POINTER;
    if (iField >= FFields.size())
        return E_INVALIDARG;
    PageField& field = FFields[iField];
    // A kind without Check has nothing to edit, whatever its fields say.
    if (!field.Editable || !FKind.Check)
        return E_ACCESSDENIED;
    std::string value;
    if (!FKind.Check(FFilter.Get(), iField, pszValue, value))
        return E_INVALIDARG;
    // Compared in the form Check returns: " 6000 " typed over "6000" on the encoder page is no
    // change.
    if (value == field.Value)
        return S_OK;
    field.Value = value;
    // Set before the site is told, so a frame that asks IsPageDirty from within the notification
    // gets S_OK.
    FDirty = true;
    if (FSite)
        FSite->OnStatusChange(PROPPAGESTATUS_DIRTY);
    return S_OK;
}
} // namespace dshow::pages
