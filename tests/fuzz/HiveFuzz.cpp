// Feeds arbitrary text to the registry hive reader, as a hive file's contents. A text it refuses
// must name the line and the reason; a text it accepts must be written, and the written text must
// read back to a hive that writes the same text again.
#include "win/HiveFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    using registry::HiveFormat;
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    registry::RegistryKey Root;
    int Line = 0;
    std::string Reason;
    if (!HiveFormat::Parse(Text, Root, Line, Reason))
    {
        if (Line < 1 || Reason.empty() || Root.SubKeyCount() != 0 || !Root.Values().empty())
            __builtin_trap();
        return 0;
    }
    const std::string Written = HiveFormat::Write(Root);
    registry::RegistryKey Again;
    if (!HiveFormat::Parse(Written, Again, Line, Reason) || HiveFormat::Write(Again) != Written)
        __builtin_trap();
    return 0;
}
