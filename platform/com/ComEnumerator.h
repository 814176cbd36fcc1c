#pragma once
// An enumerator over a snapshot of items (IEnumConnections, IEnumConnectionPoints). Items carry a
// reference each: the snapshot holds one, and every item handed out by Next carries another that
// the receiver releases. Clones share the snapshot and start at the clone's position.

#include "com/ComObject.h"
#include "com/ConnectionPoints.h"

#include <memory>
#include <vector>

namespace com::detail
{
inline IUnknown* ItemUnknown(const CONNECTDATA& item) { return item.pUnk; }
inline IUnknown* ItemUnknown(IConnectionPoint* item) { return item; }
} // namespace com::detail

template <class IEnum, class Item>
class ComEnumerator : public ComObjectRoot, public IEnum
{
public:
    using Interfaces = InterfaceList<IEnum>;

    // The items get their own reference here and lose it when the last enumerator sharing them goes.
    explicit ComEnumerator(std::vector<Item> items)
        : FItems(std::shared_ptr<std::vector<Item>>(new std::vector<Item>(std::move(items)), &ReleaseItems))
    {
        for (const Item& item : *FItems)
            if (IUnknown* unknown = com::detail::ItemUnknown(item))
                unknown->AddRef();
    }
    ComEnumerator(std::shared_ptr<std::vector<Item>> items, std::size_t position)
        : FItems(std::move(items)), FPosition(position)
    {
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, Item* items, ULONG* fetched) override
    {
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG done = 0;
        while (done < count && FPosition < FItems->size())
        {
            items[done] = (*FItems)[FPosition++];
            if (IUnknown* unknown = com::detail::ItemUnknown(items[done]))
                unknown->AddRef();
            ++done;
        }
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
        return ComObject<ComEnumerator>::CreateInstance(IID_Of<IEnum>(), reinterpret_cast<void**>(ppEnum), FItems,
                                                        FPosition);
    }

private:
    static void ReleaseItems(std::vector<Item>* items)
    {
        for (const Item& item : *items)
            if (IUnknown* unknown = com::detail::ItemUnknown(item))
                unknown->Release();
        delete items;
    }

    std::shared_ptr<std::vector<Item>> FItems;
    std::size_t FPosition = 0;
};
