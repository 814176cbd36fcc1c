/*
 * Finds a section by name in an ELF file and copies its bytes out. Read opens the file, checks the
 * identification bytes and picks the 32 or 64 bit header layout; ReadAs then goes from the file
 * header to the section table, on to the table of names, and compares entry by entry. Offsets and
 * sizes come from the file itself, so the reads go through ReadBytes, which holds them against the
 * file's size.
 */
#include "win/ElfSectionReader.h"

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::uint64_t kMaxSection = 1 << 20;

// Comparing the offset first keeps the subtraction from wrapping. With a file of 100 bytes, offset
// 90 and size 20, 100 - 90 = 10 is less than 20 and the read is refused.
bool ReadBytes(int fd, std::uint64_t fileSize, std::uint64_t offset, void* out, std::uint64_t size)
{
    if (offset > fileSize || fileSize - offset < size)
        return false;
    auto* bytes = static_cast<char*>(out);
    std::uint64_t done = 0;
    // pread may deliver fewer bytes than asked; 0 means the file now ends earlier than fileSize
    // says.
    while (done < size)
    {
        const ssize_t n = pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n <= 0)
            return false;
        done += static_cast<std::uint64_t>(n);
    }
    return true;
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : FFd(fd) {}
    ~FileDescriptor()
    {
        if (FFd >= 0)
            close(FFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};
} // namespace

template <class Header, class SectionHeader>
bool ElfSectionReader::ReadAs(int fd, std::uint64_t fileSize, const std::string& sectionName,
                              std::string& contents) const
{
    Header header{};
    if (!ReadBytes(fd, fileSize, 0, &header, sizeof header) || header.e_shoff == 0 ||
        header.e_shentsize < sizeof(SectionHeader))
        return false;
    auto section = [&](std::uint64_t index, SectionHeader& out) {
        return ReadBytes(fd, fileSize, header.e_shoff + index * header.e_shentsize, &out, sizeof out);
    };
    SectionHeader first{};
    if (!section(0, first))
        return false;
    // Values too large for the 16 bit header fields are kept in section 0: the count in sh_size
    // when e_shnum is 0, the names index in sh_link when e_shstrndx is SHN_XINDEX.
    const std::uint64_t count = header.e_shnum ? header.e_shnum : first.sh_size;
    const std::uint64_t namesIndex = header.e_shstrndx == SHN_XINDEX ? first.sh_link : header.e_shstrndx;
    SectionHeader namesHeader{};
    // A count of 0 fails here as well, since no names index is below it.
    if (count > 65536 || namesIndex >= count || !section(namesIndex, namesHeader) || namesHeader.sh_size > kMaxSection)
        return false;
    std::string names(static_cast<std::size_t>(namesHeader.sh_size), '\0');
    if (!ReadBytes(fd, fileSize, namesHeader.sh_offset, names.data(), names.size()))
        return false;
    for (std::uint64_t i = 0; i < count; ++i)
    {
        SectionHeader entry{};
        if (!section(i, entry) || entry.sh_name >= names.size())
            continue;
        // The terminator std::string keeps after its data ends a last name that has none in the
        // table.
        if (std::string(names.c_str() + entry.sh_name) != sectionName)
            continue;
        // SHT_NOBITS sections occupy no bytes in the file. The first entry with the name decides;
        // a later one is not tried.
        if (entry.sh_type == SHT_NOBITS || entry.sh_size > kMaxSection)
            return false;
        contents.assign(static_cast<std::size_t>(entry.sh_size), '\0');
        return ReadBytes(fd, fileSize, entry.sh_offset, contents.data(), contents.size());
    }
    return false;
}

bool ElfSectionReader::Read(const std::string& sectionName, std::string& contents) const
{
    FileDescriptor fd(open(FFileName.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status
    {};
    if (fd.Get() < 0 || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    unsigned char ident[EI_NIDENT];
    if (!ReadBytes(fd.Get(), fileSize, 0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0 ||
        ident[EI_DATA] != ELFDATA2LSB)
        return false;
    if (ident[EI_CLASS] == ELFCLASS64)
        return ReadAs<Elf64_Ehdr, Elf64_Shdr>(fd.Get(), fileSize, sectionName, contents);
    if (ident[EI_CLASS] == ELFCLASS32)
        return ReadAs<Elf32_Ehdr, Elf32_Shdr>(fd.Get(), fileSize, sectionName, contents);
    return false;
}
