#pragma once
// The attributes of an element, by position and by name.

#include "xml/XMLDOMNode.h"

#include <vector>

class XMLDOMNamedNodeMap
{
public:
    long length() const { return static_cast<long>(FItems.size()); }
    XMLDOMNode item(long Index) const;
    // The attribute node with exactly this name, or no node.
    XMLDOMNode getNamedItem(const std::string& Name) const;

private:
    friend class XMLDOMNode;
    std::vector<XMLDOMNode> FItems;
};
