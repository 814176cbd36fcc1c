#pragma once
// A node of an XML document: element, text, comment, processing instruction, attribute or the
// document itself. A node is a light handle; copies refer to the same node, and the tree stays
// alive while any handle to it exists. A default-constructed handle is "no node" (false).

#include "xml/DOMNodeType.h"

#include <memory>
#include <optional>
#include <string>

namespace xml_detail
{
struct XmlStore;
}
namespace pugi
{
class xml_attribute;
}
class XMLDOMNodeList;
class XMLDOMNamedNodeMap;

class XMLDOMNode
{
public:
    XMLDOMNode() = default;

    explicit operator bool() const { return FNode != nullptr; }
    bool operator==(const XMLDOMNode& Other) const
    {
        return FNode == Other.FNode && FIsAttr == Other.FIsAttr && FAttrName == Other.FAttrName;
    }
    // Identity of the node: the tree node, and for an attribute also its name (an attribute is
    // found by name on its element each time, so that a removed one reads as empty rather than
    // pointing at freed memory).
    const void* Identity() const { return FNode; }
    const std::string& AttributeName() const { return FAttrName; }

    DOMNodeType nodeType() const;
    // Element and attribute names; "#text", "#comment", "#cdata-section", "#document" otherwise.
    std::string nodeName() const;
    // Text of text, comment, CDATA and attribute nodes and processing instructions; no value
    // (nullopt) for elements and the document.
    std::optional<std::string> nodeValue() const;
    // The text of the node and everything below it.
    std::string text() const;
    // Replaces an element's content with one text node, or sets the value of other nodes.
    void put_text(const std::string& Text);

    XMLDOMNodeList childNodes() const;
    XMLDOMNamedNodeMap attributes() const;
    XMLDOMNode parentNode() const;
    XMLDOMNode firstChild() const;
    XMLDOMNode nextSibling() const;
    XMLDOMNode previousSibling() const;
    bool hasChildNodes() const;

    // The attribute's value, or no value (nullopt) when the element has no such attribute.
    std::optional<std::string> getAttribute(const std::string& Name) const;
    void setAttribute(const std::string& Name, const std::string& Value);
    void removeAttribute(const std::string& Name);

    // XPath 1.0 queries relative to this node; no node / an empty list for no match or a
    // malformed query.
    XMLDOMNode selectSingleNode(const std::string& XPath) const;
    XMLDOMNodeList selectNodes(const std::string& XPath) const;

    // Inserts NewChild (a new node of the same document, or one moved from elsewhere in it) at the
    // end or before RefChild; returns it. No node when the insertion is not allowed.
    XMLDOMNode appendChild(const XMLDOMNode& NewChild);
    XMLDOMNode insertBefore(const XMLDOMNode& NewChild, const XMLDOMNode& RefChild);
    // Takes Child and its subtree out of the document; the removed node, or no node.
    XMLDOMNode removeChild(const XMLDOMNode& Child);

    // The node and its subtree as text.
    std::string xml() const;

    // A number that changes whenever the children or attributes of any node of this document
    // change: a list of them taken before holds while it stays the same.
    unsigned long long ChangeCount() const;

private:
    friend class DOMDocument;
    friend class XMLDOMNodeList;
    friend class XMLDOMNamedNodeMap;
    XMLDOMNode(std::shared_ptr<xml_detail::XmlStore> Store, void* Node) : FStore(std::move(Store)), FNode(Node) {}
    XMLDOMNode(std::shared_ptr<xml_detail::XmlStore> Store, void* Element, std::string AttrName)
        : FStore(std::move(Store)), FNode(Element), FIsAttr(true), FAttrName(std::move(AttrName))
    {}

    pugi::xml_attribute Attr() const;

    std::shared_ptr<xml_detail::XmlStore> FStore;
    void* FNode = nullptr; // pugi::xml_node_struct*: the node, or the attribute's element
    bool FIsAttr = false;
    std::string FAttrName;
};
