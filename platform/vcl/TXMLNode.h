/*
 * Declares the wrapper that gives a DOM node the IXMLNode interface. It owns a share of the
 * document state and refers weakly to the lists built over it, which own the wrapper in turn.
 */
#pragma once
// The node objects of a TXMLDocument, over the document object model.

#include "vcl/IXMLNode.h"
#include "xml/XMLDOMNode.h"

#include <memory>

namespace vcl_detail
{
struct TXMLDocState;
}
class TXMLNodeList;

// Must be held by a shared_ptr, since the lists are built with shared_from_this;
// TXMLDocState::NodeFor creates it that way.
class TXMLNode : public IXMLNode, public std::enable_shared_from_this<TXMLNode>
{
public:
    TXMLNode(std::shared_ptr<vcl_detail::TXMLDocState> State, XMLDOMNode Node);

    String NodeName() const override;
    TNodeType NodeType() const override;
    Variant NodeValue() const override;
    void SetNodeValue(const Variant& Value) override;
    String Text() const override;
    void SetText(const String& Value) override;
    bool IsTextElement() const override;

    Variant GetAttribute(const String& AttrName) const override;
    void SetAttribute(const String& AttrName, const Variant& Value) override;
    bool HasAttribute(const String& Name) const override;
    _di_IXMLNodeList AttributeNodes() override;

    _di_IXMLNodeList ChildNodes() override;
    bool HasChildNodes() const override;
    _di_IXMLNode AddChild(const String& TagName, int Index = -1) override;
    _di_IXMLNode ParentNode() override;
    _di_IXMLNode NextSibling() override;
    _di_IXMLNode PreviousSibling() override;
    String XML() const override;

    const XMLDOMNode& DOMNode() const { return FNode; }
    const std::shared_ptr<vcl_detail::TXMLDocState>& State() const { return FState; }

    // How a variant is written into the document.
    static String VariantToXML(const Variant& Value);

private:
    // Keeps the state alive while a caller holds the node, even after the document has let go of
    // it.
    std::shared_ptr<vcl_detail::TXMLDocState> FState;
    XMLDOMNode FNode;
    // Weak because TXMLNodeList holds its owner strongly; a shared_ptr here would form a cycle
    // that frees neither.
    std::weak_ptr<TXMLNodeList> FChildNodes;
    std::weak_ptr<TXMLNodeList> FAttributeNodes;
};
