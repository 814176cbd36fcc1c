#pragma once
// Settings written into the test root's registry hives for a start of the program.

#include <string>

namespace program_test
{
// Records an installation folder (empty: none) and the default skin pair in the machine settings.
void InstallAt(const std::string& AppPath);
// The per-user "RecordPath", or empty.
std::string UserRecordPath();
// Whether the per-user program key holds the value.
bool UserValueExists(const std::string& Name);
} // namespace program_test
