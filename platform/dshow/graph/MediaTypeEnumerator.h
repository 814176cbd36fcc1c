#pragma once
// IEnumMediaTypes over a snapshot of a pin's types; each type handed out is a new task-memory
// record the receiver frees with DeleteMediaType.

#include "com/ComEnumerator.h"
#include "dshow/graph/FilterInterfaces.h"
#include "dshow/graph/MediaType.h"

namespace dshow
{
struct MediaTypeItems
{
    using Stored = MediaType;
    using Item = AM_MEDIA_TYPE*;
    static bool HandOut(const MediaType& type, AM_MEDIA_TYPE*& item)
    {
        item = type.CreateCopy();
        return item != nullptr;
    }
    static void TakeBack(AM_MEDIA_TYPE*& item)
    {
        DeleteMediaType(item);
        item = nullptr;
    }
};

using MediaTypeEnumerator = ComEnumerator<IEnumMediaTypes, MediaTypeItems>;
} // namespace dshow
