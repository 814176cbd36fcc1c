#pragma once
// The stored skin file: a zip archive holding the skin text as "skin.ini" (UTF-8, ini form) and
// the pictures the text names in its section "PICTURES" ("count", then "0", "1", ... = the
// picture's name inside the archive), each a PNG file.
//
// Reading checks the whole archive: a missing file, a file that is no regular file (a pipe, a
// device: never waited for), an archive file larger than 256 MiB, a file that is no zip archive, a damaged
// entry (bad checksum, cut short, sizes that cannot be true of the file), an entry larger than
// 64 MiB (or entries of more than 256 MiB together) or a missing "skin.ini" raise EspSkinError
// with the file's name and the cause; nothing is allocated for a size the file cannot hold.

#include "vcl/System.h"

#include <cstdint>
#include <map>
#include <vector>

namespace skin
{
struct SkinArchiveContents
{
    String SkinText;
    std::map<String, std::vector<std::uint8_t>> Files;
};

// The name of the skin text inside the archive.
inline const char* const SkinTextEntry = "skin.ini";

SkinArchiveContents ReadSkinArchive(const String& FileName);
void WriteSkinArchive(const String& FileName, const SkinArchiveContents& Contents);
} // namespace skin
