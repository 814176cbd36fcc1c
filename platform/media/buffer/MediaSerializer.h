#pragma once
// Media-core objects as bytes, for the time-shift files: a fixed header (kind, time stamp, format
// fields) followed by the object's buffer.

#include "com/ComPtr.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace media
{
// Appends the record of the object to out; false for an object that is no media-core object.
// discontinuity marks the record as not following on from the one before, whatever the object says.
bool SerializeMediaObject(IUnknown* object, std::vector<std::uint8_t>& out, bool discontinuity = false);
// A new object from a record; null when the bytes are not a whole record.
ComPtr<IUnknown> DeserializeMediaObject(const std::uint8_t* data, std::size_t size);
// Whether playing can start at a media-core object: a whole picture, a key frame, or stream bytes
// that hold an MPEG sequence header (which starts a group of pictures).
bool IsEntryPoint(IUnknown* object);
// Whether a media-core object is marked as not following on from the one before.
bool IsDiscontinuity(IUnknown* object);
// Where a media-core object stands on its stream's own clock (ms): the time stamp of a picture or
// a sound block, the first PES time stamp in stream bytes; NaN when it tells none.
double StreamTimeMs(IUnknown* object);
// Where the last picture that begins in a media-core object stands on its stream's clock (ms): a
// picture's (or a compressed frame's) own time stamp, the last video PES time stamp in stream
// bytes; nothing when no picture begins in it.
std::optional<double> LastPictureStartMs(IUnknown* object);
} // namespace media
