/*
 * Looks up entries of an attribute list by position or by exact name, answering "no node" when
 * nothing matches.
 */
#include "xml/XMLDOMNamedNodeMap.h"

XMLDOMNode XMLDOMNamedNodeMap::item(long Index) const
{
    if (Index < 0 || Index >= length())
        return XMLDOMNode();
    return FItems[static_cast<std::size_t>(Index)];
}

XMLDOMNode XMLDOMNamedNodeMap::getNamedItem(const std::string& Name) const
{
    for (const XMLDOMNode& Item : FItems)
        if (Item.nodeName() == Name)
            return Item;
    return XMLDOMNode();
}
