#pragma once
// A COM object that lives inside another one, as a pin lives inside its filter: it has no
// reference count of its own (AddRef and Release go to the owner, which keeps it alive), and
// QueryInterface answers the interfaces listed in T::Interfaces.

#include "com/ComObject.h"

namespace dshow
{
template <class T>
class OwnedObject final : public T
{
public:
    template <class... Args>
    explicit OwnedObject(IUnknown* owner, Args&&... args) : T(std::forward<Args>(args)...), FOwner(owner)
    {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        const HRESULT hr = com::detail::InterfaceTable<T, typename T::Interfaces>::Query(this, riid, ppvObject);
        if (SUCCEEDED(hr))
            FOwner->AddRef();
        return hr;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return FOwner->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return FOwner->Release(); }

private:
    IUnknown* FOwner;
};
} // namespace dshow
