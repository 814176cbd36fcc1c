/*
 * Gives out list entries by position, answering "no node" outside the range.
 */
#include "xml/XMLDOMNodeList.h"

XMLDOMNode XMLDOMNodeList::item(long Index) const
{
    if (Index < 0 || Index >= length())
        return XMLDOMNode();
    return FItems[static_cast<std::size_t>(Index)];
}
