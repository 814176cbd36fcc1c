/*
 * Owns an AM_MEDIA_TYPE with its format block: copies are deep, moves hand the block over, and the
 * destructor frees it.
 */
#include "dshow/graph/MediaType.h"

#include <cstring>
#include <new>
#include <utility>

namespace dshow
{
MediaType::MediaType()
{
    FType = AM_MEDIA_TYPE{};
}

MediaType::MediaType(const AM_MEDIA_TYPE* mt) : MediaType()
{
    // The delegated constructor has already finished, so the destructor still runs when this
    // throws.
    if (mt && FAILED(CopyMediaType(&FType, mt)))
        throw std::bad_alloc();
}

MediaType::MediaType(const GUID& major, const GUID& sub, const GUID& format, const void* block, std::size_t size)
    : MediaType()
{
    FType.majortype = major;
    FType.subtype = sub;
    FType.formattype = format;
    FType.bFixedSizeSamples = TRUE;
    if (!SetFormatBlock(FType, block, size))
        throw std::bad_alloc();
}

MediaType::MediaType(const MediaType& other) : MediaType(&other.FType) {}

MediaType::MediaType(MediaType&& other) noexcept : FType(other.FType)
{
    // Clearing the source keeps its destructor from freeing the block a second time.
    other.FType = AM_MEDIA_TYPE{};
}

MediaType::~MediaType()
{
    FreeMediaType(FType);
}

MediaType& MediaType::operator=(const MediaType& other)
{
    if (this != &other)
    {
        // Copying first leaves this object unchanged if the allocation throws.
        MediaType copy(other);
        *this = std::move(copy);
    }
    return *this;
}

MediaType& MediaType::operator=(MediaType&& other) noexcept
{
    if (this != &other)
    {
        FreeMediaType(FType);
        FType = other.FType;
        other.FType = AM_MEDIA_TYPE{};
    }
    return *this;
}

AM_MEDIA_TYPE* MediaType::CreateCopy() const
{
    return CreateMediaType(&FType);
}

bool MediaType::IsEmpty() const
{
    // Looks at the major type alone.
    return FType.majortype == GUID_NULL;
}
} // namespace dshow
