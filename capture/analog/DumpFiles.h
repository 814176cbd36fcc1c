#pragma once
// The raw dump files of one capture run ("WriteDump"): the samples as the grabber gave them, one
// file for the pictures or stream and one for the sound, named from the dump base by what the
// device delivers: ".vraw" (uncompressed pictures), ".mpg" (program stream or compressed
// pictures), ".ts", ".dv", and the picture file's name followed by ".araw" for the sound. A file
// that cannot be created is skipped; the others are written on.

#include "win/WinTypes.h"

#include <array>
#include <cstdio>
#include <string>

namespace analog
{
class DumpFiles
{
public:
    enum Kind
    {
        Mpg,
        Ts,
        Dv,
        VRaw,
        ARaw,
        KindCount,
    };

    DumpFiles() = default;
    ~DumpFiles() { Close(); }
    DumpFiles(const DumpFiles&) = delete;
    DumpFiles& operator=(const DumpFiles&) = delete;

    // Closes what is open, then creates ("wb") the picture or stream file for the stream kind
    // (0-3; codecType 24: uncompressed) and its sound file.
    void Open(const std::string& base, long streamKind, long codecType);
    void Write(Kind kind, const BYTE* bytes, std::size_t length);
    void Close();

private:
    std::array<std::FILE*, KindCount> FFiles{};
};
} // namespace analog
