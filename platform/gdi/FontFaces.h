#pragma once
// The face names programs ask for ("Arial", "Tahoma", "MS Sans Serif", "Courier New", ...) and the
// installed family that draws each. Text must look the same on every machine, so a name never
// goes to the machine's own font aliases: this table turns it into one of the project's families
// (the DejaVu fonts of scripts/debian-packages.txt), and FontConfiguration offers Pango only those.

#include <string>
#include <string_view>
#include <vector>

namespace gdi
{
// The family that draws a face name. Case and spaces do not matter; the project's own families
// stand for themselves; a name the table does not know is drawn in DefaultFaceName.
std::string ResolveFaceName(std::string_view face);

// The families the project installs and draws with.
const std::vector<std::string>& ProjectFontFamilies();
} // namespace gdi
