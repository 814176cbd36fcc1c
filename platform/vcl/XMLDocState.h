#pragma once
// The state a TXMLDocument shares with the nodes taken from it: the parsed tree, the options and
// one node object per tree node. Internal to the class library.

#include "vcl/XMLDocTypes.h"
#include "xml/DOMDocument.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

class TXMLNode;

namespace vcl_detail
{
struct TXMLDocState : std::enable_shared_from_this<TXMLDocState>
{
    DOMDocument DOM;
    TXMLDocOptions Options;

    // The node object for a tree node (the same one while anyone holds it); null for no node.
    _di_IXMLNode NodeFor(const XMLDOMNode& Node);

private:
    std::map<std::pair<const void*, std::string>, std::weak_ptr<TXMLNode>> FNodes;
};
} // namespace vcl_detail
