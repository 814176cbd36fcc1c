/*
 * Carries out node operations on a pugixml tree through handles made of a shared store, a raw node
 * pointer and, for attributes, a name. Methods rebuild a pugixml wrapper from the pointer, work on
 * the tree directly and wrap any resulting node in a new handle on the same store. Removed nodes
 * are moved under the store's Limbo element, and navigation steps over that element. Edits to
 * children or attributes raise the store's Changes counter, which ChangeCount reports.
 */
#include "xml/XMLDOMNode.h"

#include "xml/XMLDOMNamedNodeMap.h"
#include "xml/XMLDOMNodeList.h"
#include "xml/XmlStore.h"

#include <sstream>

namespace
{
// The header keeps the pointer as void*, so the cast back to pugixml's type is made here. A null
// pointer gives an empty wrapper.
pugi::xml_node Node(void* P)
{
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(P));
}

// Appends text in document order, descending into elements and passing over comments and
// processing instructions: <a>x<b>y</b><!--z-->w</a> gives "xyw".
void CollectText(const pugi::xml_node& N, std::string& Out)
{
    for (pugi::xml_node C = N.first_child(); C; C = C.next_sibling())
    {
        if (C.type() == pugi::node_pcdata || C.type() == pugi::node_cdata)
            Out += C.value();
        else if (C.type() == pugi::node_element)
            CollectText(C, Out);
    }
}

bool CanHaveChildren(const pugi::xml_node& N)
{
    return N.type() == pugi::node_element || N.type() == pugi::node_document;
}
} // namespace

// When the attribute is gone the result is an empty pugixml handle: its value reads as "" and
// setting it does nothing, so callers need no check.
pugi::xml_attribute XMLDOMNode::Attr() const
{
    return Node(FNode).attribute(FAttrName.c_str());
}

DOMNodeType XMLDOMNode::nodeType() const
{
    // Must come first: an attribute handle's FNode is its element, whose type would otherwise be
    // reported.
    if (FIsAttr)
        return NODE_ATTRIBUTE;
    if (!FNode)
        return NODE_INVALID;
    switch (Node(FNode).type())
    {
    case pugi::node_document:
        return NODE_DOCUMENT;
    case pugi::node_element:
        return NODE_ELEMENT;
    case pugi::node_pcdata:
        return NODE_TEXT;
    case pugi::node_cdata:
        return NODE_CDATA_SECTION;
    case pugi::node_comment:
        return NODE_COMMENT;
    // Both pugixml kinds share one type here; nodeValue has to tell them apart again.
    case pugi::node_pi:
    case pugi::node_declaration:
        return NODE_PROCESSING_INSTRUCTION;
    case pugi::node_doctype:
        return NODE_DOCUMENT_TYPE;
    default:
        return NODE_INVALID;
    }
}

std::string XMLDOMNode::nodeName() const
{
    if (FIsAttr)
        return FAttrName;
    switch (nodeType())
    {
    case NODE_TEXT:
        return "#text";
    case NODE_CDATA_SECTION:
        return "#cdata-section";
    case NODE_COMMENT:
        return "#comment";
    case NODE_DOCUMENT:
        return "#document";
    case NODE_INVALID:
        return std::string();
    default:
        return Node(FNode).name();
    }
}

std::optional<std::string> XMLDOMNode::nodeValue() const
{
    if (FIsAttr)
        return std::string(Attr().value());
    switch (nodeType())
    {
    case NODE_TEXT:
    case NODE_CDATA_SECTION:
    case NODE_COMMENT:
        return std::string(Node(FNode).value());
    case NODE_PROCESSING_INSTRUCTION:
    {
        const pugi::xml_node N = Node(FNode);
        // pugixml keeps a declaration's data as attributes, so its value is put together from
        // them, for example version="1.0" encoding="UTF-8", with one space between pairs.
        if (N.type() != pugi::node_declaration)
            return std::string(N.value());
        std::string Data;
        for (pugi::xml_attribute A = N.first_attribute(); A; A = A.next_attribute())
            Data += (Data.empty() ? "" : " ") + std::string(A.name()) + "=\"" + A.value() + "\"";
        return Data;
    }
    default:
        return std::nullopt;
    }
}

std::string XMLDOMNode::text() const
{
    if (FIsAttr)
        return Attr().value();
    if (!FNode)
        return std::string();
    const pugi::xml_node N = Node(FNode);
    // Nodes that cannot have children answer with their own value; the others gather it from their
    // descendants.
    if (!CanHaveChildren(N))
        return nodeValue().value_or(std::string());
    std::string Out;
    CollectText(N, Out);
    return Out;
}

void XMLDOMNode::put_text(const std::string& Text)
{
    if (FIsAttr)
    {
        // Changes stays as it is, because lists hold pointers and names, not values.
        Attr().set_value(Text.c_str());
        return;
    }
    if (!FNode)
        return;
    pugi::xml_node N = Node(FNode);
    if (!CanHaveChildren(N))
    {
        N.set_value(Text.c_str());
        return;
    }
    // The old content goes to the document's holder rather than being freed, so that handles to
    // it stay usable.
    ++FStore->Changes;
    while (N.first_child())
        FStore->Limbo.append_move(N.first_child());
    // Empty text leaves the element with no children rather than with an empty text node.
    if (!Text.empty())
        N.append_child(pugi::node_pcdata).set_value(Text.c_str());
}

XMLDOMNodeList XMLDOMNode::childNodes() const
{
    XMLDOMNodeList List;
    if (!FNode || FIsAttr)
        return List;
    // The Limbo element is a child of the document node in the tree, so it has to be left out
    // here.
    for (pugi::xml_node C = Node(FNode).first_child(); C; C = C.next_sibling())
        if (!FStore->IsLimbo(C))
            List.FItems.push_back(XMLDOMNode(FStore, C.internal_object()));
    return List;
}

XMLDOMNamedNodeMap XMLDOMNode::attributes() const
{
    XMLDOMNamedNodeMap Map;
    if (!FNode || FIsAttr)
        return Map;
    // Each entry keeps the element pointer and the attribute's name, so a value is read from the
    // tree when asked for, not when the map is taken.
    for (pugi::xml_attribute A = Node(FNode).first_attribute(); A; A = A.next_attribute())
        Map.FItems.push_back(XMLDOMNode(FStore, FNode, std::string(A.name())));
    return Map;
}

XMLDOMNode XMLDOMNode::parentNode() const
{
    if (!FNode || FIsAttr)
        return XMLDOMNode();
    const pugi::xml_node P = Node(FNode).parent();
    // A node directly under Limbo is unattached, so it reports no parent.
    if (!P || FStore->IsLimbo(P))
        return XMLDOMNode();
    return XMLDOMNode(FStore, P.internal_object());
}

XMLDOMNode XMLDOMNode::firstChild() const
{
    // Going through childNodes keeps Limbo hidden, at the cost of building the whole list for one
    // entry.
    const XMLDOMNodeList Children = childNodes();
    return Children.item(0);
}

XMLDOMNode XMLDOMNode::nextSibling() const
{
    if (!FNode || FIsAttr)
        return XMLDOMNode();
    pugi::xml_node S = Node(FNode).next_sibling();
    // One extra step is enough, since the store has a single Limbo element: with siblings a,
    // Limbo, b, the node after a is b.
    if (S && FStore->IsLimbo(S))
        S = S.next_sibling();
    return S ? XMLDOMNode(FStore, S.internal_object()) : XMLDOMNode();
}

XMLDOMNode XMLDOMNode::previousSibling() const
{
    if (!FNode || FIsAttr)
        return XMLDOMNode();
    pugi::xml_node S = Node(FNode).previous_sibling();
    if (S && FStore->IsLimbo(S))
        S = S.previous_sibling();
    return S ? XMLDOMNode(FStore, S.internal_object()) : XMLDOMNode();
}

bool XMLDOMNode::hasChildNodes() const
{
    return childNodes().length() > 0;
}

std::optional<std::string> XMLDOMNode::getAttribute(const std::string& Name) const
{
    if (!FNode || FIsAttr)
        return std::nullopt;
    const pugi::xml_attribute A = Node(FNode).attribute(Name.c_str());
    // Only a missing attribute gives nullopt; one that is present but empty gives "".
    if (!A)
        return std::nullopt;
    return std::string(A.value());
}

void XMLDOMNode::setAttribute(const std::string& Name, const std::string& Value)
{
    if (!FNode || FIsAttr)
        return;
    pugi::xml_node N = Node(FNode);
    if (N.type() != pugi::node_element && N.type() != pugi::node_declaration)
        return;
    pugi::xml_attribute A = N.attribute(Name.c_str());
    // Only adding an attribute counts as a change; overwriting a value leaves attribute lists
    // valid.
    if (!A)
    {
        A = N.append_attribute(Name.c_str());
        ++FStore->Changes;
    }
    A.set_value(Value.c_str());
}

void XMLDOMNode::removeAttribute(const std::string& Name)
{
    // pugixml answers false when the name is not found, so the counter rises only on a real
    // removal.
    if (FNode && !FIsAttr && Node(FNode).remove_attribute(Name.c_str()))
        ++FStore->Changes;
}

XMLDOMNode XMLDOMNode::selectSingleNode(const std::string& XPath) const
{
    // Runs the full query and takes its first entry; an empty list gives no node.
    const XMLDOMNodeList List = selectNodes(XPath);
    return List.item(0);
}

XMLDOMNodeList XMLDOMNode::selectNodes(const std::string& XPath) const
{
    XMLDOMNodeList List;
    if (!FNode || FIsAttr)
        return List;
    pugi::xpath_node_set Found;
    try
    {
        // Also throws for a valid expression that does not yield nodes, such as count(a), which
        // then ends as an empty list.
        Found = Node(FNode).select_nodes(XPath.c_str());
    }
    catch (const pugi::xpath_exception&)
    {
        return List; // a malformed query matches nothing
    }
    for (const pugi::xpath_node& X : Found)
    {
        // For an attribute match, X.parent() is the owning element, which is what an attribute
        // handle stores beside the name.
        if (X.attribute())
            List.FItems.push_back(XMLDOMNode(FStore, X.parent().internal_object(), std::string(X.attribute().name())));
        else if (!FStore->IsLimbo(X.node()) && !FStore->IsLimbo(X.node().parent()))
            List.FItems.push_back(XMLDOMNode(FStore, X.node().internal_object()));
    }
    return List;
}

XMLDOMNode XMLDOMNode::appendChild(const XMLDOMNode& NewChild)
{
    // An empty reference node means "at the end".
    return insertBefore(NewChild, XMLDOMNode());
}

XMLDOMNode XMLDOMNode::insertBefore(const XMLDOMNode& NewChild, const XMLDOMNode& RefChild)
{
    // Both nodes must be in the same store, as pugixml cannot move a node between documents.
    if (!FNode || FIsAttr || !NewChild.FNode || NewChild.FIsAttr || NewChild.FStore != FStore)
        return XMLDOMNode();
    pugi::xml_node Parent = Node(FNode);
    const pugi::xml_node Child = Node(NewChild.FNode);
    if (!CanHaveChildren(Parent) || Child.type() == pugi::node_document)
        return XMLDOMNode();
    // A node cannot go below itself.
    for (pugi::xml_node P = Parent; P; P = P.parent())
        if (P == Child)
            return XMLDOMNode();
    pugi::xml_node Moved;
    if (RefChild.FNode)
    {
        // The reference must be a direct child of this node; a deeper descendant is refused before
        // anything moves.
        if (Node(RefChild.FNode).parent() != Parent)
            return XMLDOMNode();
        Moved = Parent.insert_move_before(Child, Node(RefChild.FNode));
    }
    else
        Moved = Parent.append_move(Child);
    ++FStore->Changes;
    // The move relinks the same tree node, so NewChild and other handles to it remain valid.
    return Moved ? XMLDOMNode(FStore, Moved.internal_object()) : XMLDOMNode();
}

XMLDOMNode XMLDOMNode::removeChild(const XMLDOMNode& Child)
{
    if (!FNode || FIsAttr || !Child.FNode || Child.FIsAttr || Child.FStore != FStore)
        return XMLDOMNode();
    // Only a direct child can be removed, so a grandchild gives no node and changes nothing.
    if (Node(Child.FNode).parent() != Node(FNode))
        return XMLDOMNode();
    // Removed nodes wait in the document's holder, so that the handle stays usable.
    const pugi::xml_node Moved = FStore->Limbo.append_move(Node(Child.FNode));
    ++FStore->Changes;
    return Moved ? XMLDOMNode(FStore, Moved.internal_object()) : XMLDOMNode();
}

unsigned long long XMLDOMNode::ChangeCount() const
{
    // A "no node" handle has no store and reports 0.
    return FStore ? FStore->Changes : 0;
}

std::string XMLDOMNode::xml() const
{
    if (FIsAttr)
        return FAttrName + "=\"" + Attr().value() + "\"";
    if (!FNode)
        return std::string();
    std::ostringstream Out;
    // Raw format adds no indentation or line breaks of its own.
    Node(FNode).print(Out, "", pugi::format_raw);
    return Out.str();
}
