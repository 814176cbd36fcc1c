#pragma once
// The one enumerator of every IEnum... interface (IEnumConnections, IEnumConnectionPoints,
// IEnumPins, IEnumFilters, IEnumMoniker, IEnumMediaTypes, IEnumIDList): a snapshot of items that
// the enumerator and its clones share, each at its own position (a clone starts at the position of
// the enumerator it was made from). Next hands out copies made by the item kind's Traits, which the
// receiver owns: a reference, a media-type record, an item list. When a copy cannot be made, nothing
// of that call is handed out (E_OUTOFMEMORY) and the position stays.
//
// Traits name what the snapshot stores and what Next hands out, and make and undo one copy:
//     using Stored = ...; using Item = ...;
//     static bool HandOut(const Stored& stored, Item& item); // false when memory ran out
//     static void TakeBack(Item& item);                      // frees a copy of a failed call

#include "com/ComObject.h"
#include "com/ComPtr.h"

#include <memory>
#include <vector>

template <class IEnum, class Traits>
class ComEnumerator : public ComObjectRoot, public IEnum
{
public:
    using Interfaces = InterfaceList<IEnum>;
    using Item = typename Traits::Item;
    using Items = std::vector<typename Traits::Stored>;

    ComEnumerator(std::shared_ptr<const Items> items, std::size_t position)
        : FItems(std::move(items)), FPosition(position)
    {}

    // A new enumerator over items, handed out with one reference.
    static HRESULT Create(Items items, IEnum** out)
    {
        if (!out)
            return E_POINTER;
        return ComObject<ComEnumerator>::CreateInstance(IID_Of<IEnum>(), reinterpret_cast<void**>(out),
                                                        std::make_shared<const Items>(std::move(items)),
                                                        std::size_t{0});
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, Item* items, ULONG* fetched) override
    {
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG done = 0;
        while (done < count && FPosition < FItems->size())
        {
            if (!Traits::HandOut((*FItems)[FPosition], items[done]))
            {
                while (done > 0)
                {
                    --FPosition;
                    Traits::TakeBack(items[--done]);
                }
                if (fetched)
                    *fetched = 0;
                return E_OUTOFMEMORY;
            }
            ++FPosition;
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
    std::shared_ptr<const Items> FItems;
    std::size_t FPosition = 0;
};

namespace com
{
// Items that are interface pointers: the snapshot holds a reference to each, and every pointer
// handed out carries one more, which the receiver releases.
template <class Itf>
struct InterfaceItems
{
    using Stored = ComPtr<Itf>;
    using Item = Itf*;
    static bool HandOut(const Stored& stored, Item& item)
    {
        stored.CopyTo(&item);
        return true;
    }
    static void TakeBack(Item& item)
    {
        if (item)
            item->Release();
        item = nullptr;
    }
};
} // namespace com
