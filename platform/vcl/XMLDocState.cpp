/*
 * Hands out one shared TXMLNode per DOM node, so repeated lookups give the same object; the map
 * holds it weakly and replaces an expired entry.
 */
#include "vcl/XMLDocState.h"

#include "vcl/TXMLNode.h"

namespace vcl_detail
{
_di_IXMLNode TXMLDocState::NodeFor(const XMLDOMNode& Node)
{
    if (!Node)
        return nullptr;
    std::weak_ptr<TXMLNode>& Slot = FNodes[{Node.Identity(), Node.AttributeName()}];
    if (std::shared_ptr<TXMLNode> Existing = Slot.lock())
        return Existing;
    auto Created = std::make_shared<TXMLNode>(shared_from_this(), Node);
    Slot = Created;
    return Created;
}
} // namespace vcl_detail
