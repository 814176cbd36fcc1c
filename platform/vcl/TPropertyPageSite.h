#pragma once
// The site the property frame gives each of its pages: a page that reports a change
// (PROPPAGESTATUS_DIRTY) has the frame offer Apply. The frame cuts the tie (Detach) before it goes.

#include "com/ComObject.h"
#include "com/PropertyPages.h"

#include <functional>

class TPropertyPageSite : public ComObjectRoot, public IPropertyPageSite
{
public:
    using Interfaces = InterfaceList<IPropertyPageSite>;

    void Attach(std::function<void()> OnDirty, LCID Locale)
    {
        FOnDirty = std::move(OnDirty);
        FLocale = Locale;
    }
    void Detach() { FOnDirty = nullptr; }

    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* pLocaleID) override;

private:
    std::function<void()> FOnDirty;
    LCID FLocale = 0;
};
