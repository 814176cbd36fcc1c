#pragma once
// An enumerator over a snapshot of interface pointers (IEnumPins, IEnumFilters, IEnumMoniker):
// every item handed out by Next carries a reference the receiver releases. Clones share the
// snapshot and start at the clone's position.

#include "com/ComObject.h"
#include "com/ComPtr.h"

#include <memory>
#include <vector>

namespace dshow
{
template <class IEnum, class Item>
class InterfaceEnumerator : public ComObjectRoot, public IEnum
{
public:
    using Interfaces = InterfaceList<IEnum>;
    using Items = std::vector<ComPtr<Item>>;

    InterfaceEnumerator(std::shared_ptr<const Items> items, std::size_t position)
        : FItems(std::move(items)), FPosition(position)
    {}

    // A new enumerator over items, handed out with one reference.
    static HRESULT Create(Items items, IEnum** out)
    {
        if (!out)
            return E_POINTER;
        return ComObject<InterfaceEnumerator>::CreateInstance(IID_Of<IEnum>(), reinterpret_cast<void**>(out),
                                                              std::make_shared<const Items>(std::move(items)),
                                                              std::size_t{0});
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, Item** items, ULONG* fetched) override
    {
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG done = 0;
        while (done < count && FPosition < FItems->size())
            (*FItems)[FPosition++].CopyTo(&items[done++]);
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        const std::size_t left = FItems->size() - FPosition;
        FPosition += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Reset() override
    {
        FPosition = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(IEnum** ppEnum) override
    {
        if (!ppEnum)
            return E_POINTER;
        return ComObject<InterfaceEnumerator>::CreateInstance(IID_Of<IEnum>(), reinterpret_cast<void**>(ppEnum), FItems,
                                                              FPosition);
    }

private:
    std::shared_ptr<const Items> FItems;
    std::size_t FPosition = 0;
};
} // namespace dshow
