/*
 * Walks a fixed list of media types with one position. Create moves the caller's list behind a
 * shared pointer to const, so Clone can pass on the same list with the current position and the
 * two then advance apart. Next and Skip keep the position at or below the list's size, which the
 * subtraction in Skip relies on.
 */
#include "dshow/graph/MediaTypeEnumerator.h"

namespace dshow
{
MediaTypeEnumerator::MediaTypeEnumerator(std::shared_ptr<const std::vector<MediaType>> types, std::size_t position)
    : FTypes(std::move(types)), FPosition(position)
{}

HRESULT MediaTypeEnumerator::Create(std::vector<MediaType> types, IEnumMediaTypes** out)
{
    if (!out)
        return E_POINTER;
    return ComObject<MediaTypeEnumerator>::CreateInstance(
        IID_IEnumMediaTypes, reinterpret_cast<void**>(out),
        std::make_shared<const std::vector<MediaType>>(std::move(types)), std::size_t{0});
}

HRESULT MediaTypeEnumerator::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched)
{
    if (!types || (count > 1 && !fetched))
        return E_POINTER;
    ULONG done = 0;
    while (done < count && FPosition < FTypes->size())
    {
        AM_MEDIA_TYPE* copy = (*FTypes)[FPosition].CreateCopy();
        // A failed copy ends the batch early: the position stays on this type and the result is
        // S_FALSE.
        if (!copy)
            break;
        types[done++] = copy;
        ++FPosition;
    }
    if (fetched)
        *fetched = done;
    return done == count ? S_OK : S_FALSE;
}

HRESULT MediaTypeEnumerator::Skip(ULONG count)
{
    const std::size_t left = FTypes->size() - FPosition;
    // With 3 types and the position at 2, Skip(5) moves to 3 and gives S_FALSE.
    FPosition += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
}

HRESULT MediaTypeEnumerator::Reset()
{
    FPosition = 0;
    return S_OK;
}

HRESULT MediaTypeEnumerator::Clone(IEnumMediaTypes** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    return ComObject<MediaTypeEnumerator>::CreateInstance(IID_IEnumMediaTypes, reinterpret_cast<void**>(ppEnum), FTypes,
                                                          FPosition);
}
} // namespace dshow
