#pragma once
// A private folder for the targets whose parsers read files by name. Made at the first use in
// TMPDIR when that is set (scripts/fuzz sets it to a folder of its run), else in /dev/shm where
// there is one (so that the many small writes stay in memory), else in the temporary folder;
// QEL_ROOT points into it, so nothing the code under test writes reaches the user's folders.
// Removed when the process ends normally (a crash leaves it for the finding's reader).

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz
{
const std::string& ScratchFolder();

// Writes the bytes to the file of that name in the scratch folder, replacing what was there, and
// gives the file's path.
std::string WriteScratchFile(const std::string& Name, const std::uint8_t* Data, std::size_t Size);
} // namespace fuzz
