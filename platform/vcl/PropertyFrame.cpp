/*
 * Answers a property frame request: creates the pages, ties them to one shared site and to the
 * objects, runs a modal form over them and then unties them. The site is attached to the form just
 * for the modal run. The look is one function shared by the whole process, so it has to be set
 * before a frame opens to affect it.
 */
#include "vcl/PropertyFrame.h"

#include "com/ClassObjects.h"
#include "com/ComObject.h"
#include "vcl/TPropertyFrameForm.h"
#include "vcl/TPropertyPageSite.h"

#include <memory>

namespace
{
std::function<void(TForm&)>& FrameLook()
{
    // Allocated once and not deleted, so the function can still be used while other static objects
    // are destroyed.
    static auto* Look = new std::function<void(TForm&)>();
    return *Look;
}
} // namespace

void InstallPropertyFrame()
{
    com::SetPropertyFrameHandler(&ShowPropertyFrame);
}

void SetPropertyFrameLook(std::function<void(TForm& Frame)> Look)
{
    FrameLook() = std::move(Look);
}

HRESULT ShowPropertyFrame(const com::PropertyFrameRequest& Request)
{
    ComObject<TPropertyPageSite>* SiteObject = nullptr;
    if (FAILED(ComObject<TPropertyPageSite>::CreateInstance(&SiteObject)))
        return E_OUTOFMEMORY;
    ComPtr<TPropertyPageSite> Site(SiteObject);
    std::vector<ComPtr<IPropertyPage>> Pages;
    std::vector<IUnknown*> Objects = Request.Objects;
    for (const CLSID& Id : Request.Pages)
    {
        ComPtr<IPropertyPage> Page;
        if (FAILED(CoCreateInstance(Id, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&Page))) || !Page)
            continue;
        Page->SetPageSite(Site.Get());
        if (FAILED(Page->SetObjects(static_cast<ULONG>(Objects.size()), Objects.data())))
        {
            // A page that refuses the objects must give up the site it was handed just before.
            Page->SetPageSite(nullptr);
            continue;
        }
        Pages.push_back(std::move(Page));
    }
    if (Pages.empty())
        return E_NOINTERFACE;
    {
        auto Frame = std::make_unique<TPropertyFrameForm>(Request.Owner, static_cast<int>(Request.X),
                                                          static_cast<int>(Request.Y), Request.Caption, Pages,
                                                          FrameLook());
        Site->Attach([Form = Frame.get()] { Form->PageChanged(); }, Request.Locale);
        Frame->ShowModal();
        // The callback holds a plain pointer to the form, so it is detached before the form is
        // destroyed at the end of this block.
        Site->Detach();
    }
    for (const ComPtr<IPropertyPage>& Page : Pages)
    {
        Page->SetObjects(0, nullptr);
        Page->SetPageSite(nullptr);
    }
    return S_OK;
}
