#pragma once
// The top-level list of a network description file ("DVBS_transponders.xml", "DVBT_networks.xml",
// "DVBC_networks.xml", "ATSC_networks.xml"): the satellites or providers under the standard's
// element of the document element "Parameters". Only that list is kept; satellites, transponders,
// providers and items are looked up again from it by index on each access, so a missing one is no
// node. Numbers are decimal integer texts read strictly: a missing attribute or a text that is not
// wholly a number gives 0.
//
// Files are read from the local file system only (no network, no entity expansion), and only
// regular files of at most MaxFileSize bytes: a pipe, a device or a larger file is not read.

#include "win/WinTypes.h"
#include "xml/XMLDOMNode.h"
#include "xml/XMLDOMNodeList.h"

#include <cstdint>
#include <optional>
#include <string>

class NetworkNodes
{
public:
    enum class LoadResult
    {
        Loaded,       // the new list is in force (none when the standard's element is missing)
        NotRead,      // the file could not be read or parsed; the old list stays
        NoParameters, // no "Parameters" document element; the old list stays
    };

    // A description of every satellite's transponders takes a few hundred kilobytes.
    static constexpr std::uint64_t MaxFileSize = 16ULL << 20;

    // standard: "DVB-S", "DVB-T", "DVB-C" or "ATSC"; top: "satellite", "network" or "provider".
    // For NotRead, why names the file and the parser's reason.
    LoadResult Load(const std::string& path, const std::string& standard, const std::string& top, std::string& why);

    // 0 without a list.
    LONG Count() const;
    XMLDOMNode Top(LONG index) const;
    // The children named `child` of top-level element `index`.
    LONG ChildCount(LONG index, const std::string& child) const;
    XMLDOMNode Child(LONG index, const std::string& child, LONG childIndex) const;

    static std::optional<std::string> Text(const XMLDOMNode& node, const std::string& attribute);
    static LONG Number(const XMLDOMNode& node, const std::string& attribute);

private:
    std::optional<XMLDOMNodeList> FList;
};
