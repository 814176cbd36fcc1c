/*
 * Creates a private folder on the first request for its path and writes inputs into it as files
 * for parsers that open by name. Both functions share one static object, whose constructor makes
 * the folder and whose destructor deletes it.
 */
#include "FuzzScratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fuzz
{
namespace
{
class Scratch
{
public:
    Scratch()
    {
        std::error_code Error;
        const char* Temporary = std::getenv("TMPDIR");
        const std::filesystem::path Base = Temporary && *Temporary ? std::filesystem::path(Temporary)
                                           : std::filesystem::is_directory("/dev/shm", Error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string Pattern = (Base / "qel-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X characters in Pattern itself, so the real path is known only
        // after this call.
        if (!mkdtemp(Pattern.data()))
            throw std::runtime_error("cannot create the fuzz scratch folder");
        FPath = Pattern;
        // Replaces a value already set, so ScratchFolder must run before the tested code looks up
        // its root.
        setenv("QEL_ROOT", (FPath + "/root").c_str(), 1);
    }
    ~Scratch()
    {
        std::error_code Ignored;
        std::filesystem::remove_all(FPath, Ignored);
    }
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};
} // namespace

const std::string& ScratchFolder()
{
    static const Scratch Folder;
    return Folder.Path();
}

std::string WriteScratchFile(const std::string& Name, const std::uint8_t* Data, std::size_t Size)
{
    const std::string Path = ScratchFolder() + "/" + Name;
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    // Closing flushes the buffer, so the one check below catches a failed open, write or flush.
    Out.close();
    if (!Out)
        throw std::runtime_error("cannot write " + Path);
    return Path;
}
} // namespace fuzz
