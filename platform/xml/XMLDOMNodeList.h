#pragma once
// An ordered list of nodes: the children of a node or the result of a query, as they were when
// the list was taken.

#include "xml/XMLDOMNode.h"

#include <vector>

class XMLDOMNodeList
{
public:
    long length() const { return static_cast<long>(FItems.size()); }
    // No node for an index out of range.
    XMLDOMNode item(long Index) const;

private:
    friend class XMLDOMNode;
    std::vector<XMLDOMNode> FItems;
};
