#pragma once
// How a video file turns what it is given into its file: remuxing a stream or encoding pictures.

#include "com/Unknown.h"

#include <cstdint>

namespace media
{
class TamrinWriter
{
public:
    virtual ~TamrinWriter() = default;
    // False once the writing failed.
    virtual bool Write(IUnknown* mediaObject) = 0;
    virtual void MarkDiscontinuity() = 0;
    // Finishes the file (trailer, flush) and closes it.
    virtual void Close() = 0;
    // 0 or the errno of the failure.
    virtual int Error() const = 0;
    virtual std::uint64_t FileSize() const = 0;
};
} // namespace media
