#pragma once
// File names and size texts.

#include <cstdint>
#include <string>

namespace QELUTILS
{
// False when the name holds any of \ / : * ? " < > |, a control character, or is empty, "." or
// ".." (names that do not name a file of their own); true otherwise.
bool CheckFileName(const std::string& name);

// The first free name folder/base_NNN<extension> for NNN from 001 to 099; "taken" means a file or
// a folder of that name exists. The extension replaces what follows the last dot of the name.
// Empty when all 99 are taken.
std::string GenerateFileName(const std::string& folder, const std::string& base, const std::string& extension);

// "1000 bytes", "4 kb", "1.05 Mb", "3.00 Gb" (whole units, hundredths cut).
std::string MinimizeFileSize(std::int64_t size);
} // namespace QELUTILS
