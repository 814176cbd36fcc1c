#pragma once
// Reads one named section of an ELF file (32 or 64 bit, little endian) by its section headers.

#include <cstdint>
#include <string>

class ElfSectionReader
{
public:
    explicit ElfSectionReader(std::string fileName) : FFileName(std::move(fileName)) {}

    // The section's bytes; false when the file cannot be read, is no ELF file, or has no section
    // of that name with data in the file.
    bool Read(const std::string& sectionName, std::string& contents) const;

private:
    template <class Header, class SectionHeader>
    bool ReadAs(int fd, std::uint64_t fileSize, const std::string& sectionName, std::string& contents) const;

    std::string FFileName;
};
