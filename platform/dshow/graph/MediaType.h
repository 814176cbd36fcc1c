#pragma once
// An AM_MEDIA_TYPE owned by value: copies copy the format block, the destructor frees it. Pins keep
// their offered and connected types in these; Detach hands a task-memory copy to a caller.

#include "dshow/graph/AmMediaType.h"

namespace dshow
{
class MediaType
{
public:
    MediaType();
    // A copy of mt (an empty type when mt is null).
    explicit MediaType(const AM_MEDIA_TYPE* mt);
    MediaType(const GUID& major, const GUID& sub, const GUID& format, const void* block, std::size_t size);
    MediaType(const MediaType& other);
    MediaType(MediaType&& other) noexcept;
    ~MediaType();
    MediaType& operator=(const MediaType& other);
    MediaType& operator=(MediaType&& other) noexcept;

    const AM_MEDIA_TYPE& Get() const { return FType; }
    AM_MEDIA_TYPE& Get() { return FType; }
    const AM_MEDIA_TYPE* operator->() const { return &FType; }
    AM_MEDIA_TYPE* operator->() { return &FType; }

    // The format block as T, null when it is missing or too short.
    template <class T>
    const T* Format() const
    {
        return FormatBlock<T>(FType);
    }

    // A new task-memory record with a copy, for an out parameter (DeleteMediaType frees it).
    AM_MEDIA_TYPE* CreateCopy() const;

    bool operator==(const MediaType& other) const { return MediaTypesEqual(FType, other.FType); }
    bool IsEmpty() const;

private:
    AM_MEDIA_TYPE FType;
};
} // namespace dshow
