// Feeds arbitrary text to the registry hive reader, as a hive file's contents. A text it refuses
// must name the line and the reason; a text it accepts must be written, and the written text must
// read back to a hive that writes the same text again.
#include "FuzzCheck.h"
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
        fuzz::Check(Line >= 1 && !Reason.empty(), "a refused hive names the line and the reason");
        fuzz::Check(Root.SubKeyCount() == 0 && Root.Values().empty(), "a refused hive leaves nothing read");
        return 0;
    }
    const std::string Written = HiveFormat::Write(Root);
    registry::RegistryKey Again;
    fuzz::Check(HiveFormat::Parse(Written, Again, Line, Reason), "a written hive reads back");
    fuzz::Check(HiveFormat::Write(Again) == Written, "a written hive reads back as it was");
    return 0;
}
