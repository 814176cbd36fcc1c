#pragma once
// Keeping a damaged file aside instead of writing over it: the file is renamed beside itself,
// never over another file, so a copy kept earlier stays as it was.

#include <string>

namespace Files
{
// Renames `path` to `base`, or to "<base>-2", "<base>-3", ... up to "<base>-99" when the names
// before are taken. Returns the name the file has now, or "" with errno set when it could not be
// moved (it then stays where it is).
std::string MoveAside(const std::string& path, const std::string& base);
} // namespace Files
