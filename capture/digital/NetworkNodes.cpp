/*
 * Keeps one standard's list of top-level elements from an XML description file and answers indexed
 * queries on it. Load replaces the list only after the file has parsed and its root has the right
 * name. The queries start from Top, whose empty node for a missing list or a negative index passes
 * through the others as an empty node, no text or zero.
 */
#include "digital/NetworkNodes.h"

#include "xml/DOMDocument.h"

#include <charconv>

NetworkNodes::LoadResult NetworkNodes::Load(const std::string& path, const std::string& standard,
                                            const std::string& top, std::string& why)
{
    DOMDocument document;
    if (!document.load(path, MaxFileSize))
    {
        const XMLDOMParseError& error = document.parseError();
        why = "\"" + path + "\": " + error.reason;
        if (error.line > 0)
            why += " (line " + std::to_string(error.line) + ", column " + std::to_string(error.linepos) + ")";
        return LoadResult::NotRead;
    }
    const XMLDOMNode parameters = document.documentElement();
    if (!parameters || parameters.nodeName() != "Parameters")
        return LoadResult::NoParameters;
    // From here the old list is gone: a file without the standard's element still gives Loaded,
    // with Count at 0.
    FList.reset();
    const XMLDOMNodeList elements = parameters.childNodes();
    for (long i = 0; i < elements.length(); ++i)
    {
        const XMLDOMNode element = elements.item(i);
        // The node type check passes over comments and text between the elements; the first
        // element of the name wins.
        if (element.nodeType() == NODE_ELEMENT && element.nodeName() == standard)
        {
            FList = element.selectNodes(top);
            break;
        }
    }
    return LoadResult::Loaded;
}

LONG NetworkNodes::Count() const
{
    return FList ? static_cast<LONG>(FList->length()) : 0;
}

XMLDOMNode NetworkNodes::Top(LONG index) const
{
    return FList && index >= 0 ? FList->item(index) : XMLDOMNode();
}

LONG NetworkNodes::ChildCount(LONG index, const std::string& child) const
{
    const XMLDOMNode node = Top(index);
    return node ? static_cast<LONG>(node.selectNodes(child).length()) : 0;
}

XMLDOMNode NetworkNodes::Child(LONG index, const std::string& child, LONG childIndex) const
{
    const XMLDOMNode node = Top(index);
    if (!node || childIndex < 0)
        return XMLDOMNode();
    return node.selectNodes(child).item(childIndex);
}

std::optional<std::string> NetworkNodes::Text(const XMLDOMNode& node, const std::string& attribute)
{
    if (!node)
        return std::nullopt;
    return node.getAttribute(attribute);
}

LONG NetworkNodes::Number(const XMLDOMNode& node, const std::string& attribute)
{
    const std::optional<std::string> text = Text(node, attribute);
    if (!text || text->empty())
        return 0;
    LONG value = 0;
    const char* end = text->data() + text->size();
    // from_chars accepts no leading blank or plus sign: "12" gives 12, "12a" stops early and gives
    // 0, and a value too large for LONG sets error and gives 0.
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    return error == std::errc() && stop == end ? value : 0;
}
