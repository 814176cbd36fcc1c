/*
 * Relays a page's dirty report to the attached callback and hands out the stored locale.
 */
#include "vcl/TPropertyPageSite.h"

HRESULT TPropertyPageSite::OnStatusChange(DWORD dwFlags)
{
    if ((dwFlags & PROPPAGESTATUS_DIRTY) && FOnDirty)
        FOnDirty();
    return S_OK;
}

HRESULT TPropertyPageSite::GetLocaleID(LCID* pLocaleID)
{
    if (!pLocaleID)
        return E_POINTER;
    *pLocaleID = FLocale;
    return S_OK;
}
