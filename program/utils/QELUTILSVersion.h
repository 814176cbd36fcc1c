#pragma once
// Version texts of a program or library file.

#include <string>

namespace QELUTILS
{
// One entry of the file's version block: "LegalCopyright", "ProductName", "FileVersion",
// "FileDescription", "CompanyName", "InternalName", "Language", "LegalTrademarks",
// "OriginalFileName", "ProductVersion" or "Comments" (letter case counts). "Language" gives the
// name of the block's language. "0.0.0.0" when the file, the block or the entry is missing.
std::string GetVersionInfo(const std::string& file, const std::string& key);

// The "FileVersion" text of the file.
std::string FileVersion(const std::string& file);

// The first 1, 2 or 3 numbers of the "FileVersion" text joined by "." ("2.0.1" for "2.0.1.17"
// and 3 parts); the whole text when it does not begin with a number or parts is not 1 to 3.
std::string FileVersion(const std::string& file, int parts);
} // namespace QELUTILS
