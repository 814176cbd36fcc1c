#pragma once
// The length of a media file: from libavformat's reading of its start and end (its end read again
// picture by picture), or, where that gives none, from a pass over all its packets, reporting
// progress on the way.

#include <functional>
#include <string>

namespace media
{
// Called with 0..100; returns true to cancel.
using DurationProgress = std::function<bool(int percent)>;

// False when the file cannot be read as media or the reading was cancelled.
bool ReadMediaDuration(const std::string& path, const DurationProgress& progress, double& milliseconds);
} // namespace media
