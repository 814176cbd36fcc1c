#include "gdi/FontFaces.h"

#include "gdi/Font.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace gdi
{
namespace
{
constexpr const char* Sans = "DejaVu Sans";
constexpr const char* Mono = "DejaVu Sans Mono";
constexpr const char* Serif = "DejaVu Serif";

struct FaceEntry
{
    const char* Face; // lower case, without spaces
    const char* Family;
};

// Face names of forms, skins and their controls, by the kind of letters they stand for.
constexpr FaceEntry FaceTable[] = {
    // Proportional sans-serif faces.
    {"arial", Sans},
    {"helvetica", Sans},
    {"tahoma", Sans},
    {"verdana", Sans},
    {"mssansserif", Sans},
    {"microsoftsansserif", Sans},
    {"msshelldlg", Sans},
    {"msshelldlg2", Sans},
    {"segoeui", Sans},
    {"trebuchetms", Sans},
    {"calibri", Sans},
    {"system", Sans},
    {"smallfonts", Sans},
    {"sans", Sans},
    {"sans-serif", Sans},
    // Fixed-pitch faces.
    {"couriernew", Mono},
    {"courier", Mono},
    {"consolas", Mono},
    {"lucidaconsole", Mono},
    {"fixedsys", Mono},
    {"terminal", Mono},
    {"monospace", Mono},
    {"mono", Mono},
    // Serif faces.
    {"timesnewroman", Serif},
    {"times", Serif},
    {"georgia", Serif},
    {"msserif", Serif},
    {"serif", Serif},
    // The project's own families and their variants (DejaVu Sans Condensed and Light, DejaVu Serif
    // Condensed) are asked for by name.
    {"dejavusans", Sans},
    {"dejavusansmono", Mono},
    {"dejavuserif", Serif},
    {"dejavusanscondensed", "DejaVu Sans Condensed"},
    {"dejavusanslight", "DejaVu Sans Light"},
    {"dejavuserifcondensed", "DejaVu Serif Condensed"},
};

std::string Key(std::string_view face)
{
    std::string key;
    for (char c : face)
        if (c != ' ')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}
} // namespace

std::string ResolveFaceName(std::string_view face)
{
    const std::string key = Key(face);
    for (const FaceEntry& entry : FaceTable)
        if (key == entry.Face)
            return entry.Family;
    return DefaultFaceName;
}

const std::vector<std::string>& ProjectFontFamilies()
{
    static const std::vector<std::string> families{Sans, Mono, Serif};
    return families;
}
} // namespace gdi
