#pragma once
// Reads the presentation time stamp of the first audio or video PES header in stream bytes (a
// program stream, or a transport stream whose PES headers sit at the start of a packet's payload),
// or of the last video one.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace mpeg
{
// The 90 kHz PTS of the first MPEG-2 PES header of an audio or video stream in data[0..size)
// that carries one; nothing when there is none (the header's marker bits are checked, so bytes
// of a payload are not taken for one).
std::optional<std::int64_t> FindPesPts(const std::uint8_t* data, std::size_t size);
// The 90 kHz PTS of the last such header of a video stream (where the last picture that begins
// in the bytes begins); nothing when there is none.
std::optional<std::int64_t> FindLastVideoPesPts(const std::uint8_t* data, std::size_t size);
} // namespace mpeg
