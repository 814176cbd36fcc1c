/*
 * Puts the IXMLNode interface over a DOM node: values are read and written straight through FNode,
 * so a wrapper keeps no copy of the content. Parent, siblings and new children come back through
 * the shared state's NodeFor, which returns the existing wrapper while one is still alive. The
 * child and attribute lists are made on request and shared for as long as a caller holds them. The
 * variant setters turn their values into text through VariantToXML.
 */
#include "vcl/TXMLNode.h"

#include "vcl/DateUtils.h"
#include "vcl/EXMLDocError.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/TXMLNodeList.h"
#include "vcl/XMLDocState.h"
#include "xml/XMLDOMNodeList.h"

#include <charconv>
#include <cmath>

TXMLNode::TXMLNode(std::shared_ptr<vcl_detail::TXMLDocState> State, XMLDOMNode Node)
    : FState(std::move(State)), FNode(std::move(Node))
{}

// Callers handle Null first, because AsString raises on it. A boolean takes the default branch and
// is written as "True" or "False".
String TXMLNode::VariantToXML(const Variant& Value)
{
    switch (Value.VarType())
    {
    case varDouble:
    {
        const double D = Value.AsDouble();
        // to_chars would spell these "inf" and "nan"; the XML Schema forms are INF, -INF and NaN.
        if (!std::isfinite(D))
            return std::isnan(D) ? "NaN" : (D < 0 ? "-INF" : "INF");
        char Buffer[64];
        // Gives the shortest text that reads back as the same double, with '.' whatever the format
        // settings: 0.1 becomes "0.1". That is far shorter than the buffer, so the error code is
        // not looked at.
        const auto End = std::to_chars(Buffer, Buffer + sizeof(Buffer), D).ptr;
        return String(Buffer, End);
    }
    case varDate:
        // Invariant settings keep the form fixed, so that Variant::AsDateTime can read it back
        // under other settings.
        return FormatDateTime("yyyy-mm-dd'T'hh:nn:ss.zzz", Value.AsDateTime(), TFormatSettings::Invariant());
    default:
        return Value.AsString();
    }
}

String TXMLNode::NodeName() const
{
    return FNode.nodeName();
}

TNodeType TXMLNode::NodeType() const
{
    return static_cast<TNodeType>(FNode.nodeType());
}

// An element without children gives false, and so does one with text beside a child element.
bool TXMLNode::IsTextElement() const
{
    if (FNode.nodeType() != NODE_ELEMENT)
        return false;
    const XMLDOMNodeList Children = FNode.childNodes();
    return Children.length() == 1 &&
           (Children.item(0).nodeType() == NODE_TEXT || Children.item(0).nodeType() == NODE_CDATA_SECTION);
}

Variant TXMLNode::NodeValue() const
{
    if (FNode.nodeType() == NODE_ELEMENT)
    {
        // Tested first, because IsTextElement is also false for a childless element, which would
        // then raise instead of giving Null.
        if (!HasChildNodes())
            return Variant::Null();
        if (!IsTextElement())
            throw EXMLDocError("Element \"" + NodeName() + "\" does not contain a single text node");
        return Variant(FNode.text());
    }
    const auto Value = FNode.nodeValue();
    return Value ? Variant(*Value) : Variant::Null();
}

void TXMLNode::SetNodeValue(const Variant& Value)
{
    FNode.put_text(Value.IsNull() ? String() : VariantToXML(Value));
}

String TXMLNode::Text() const
{
    if (FNode.nodeType() == NODE_ELEMENT && HasChildNodes() && !IsTextElement())
        throw EXMLDocError("Element \"" + NodeName() + "\" does not contain a single text node");
    return FNode.text();
}

void TXMLNode::SetText(const String& Value)
{
    FNode.put_text(Value);
}

Variant TXMLNode::GetAttribute(const String& AttrName) const
{
    const auto Value = FNode.getAttribute(AttrName);
    if (Value)
        return Variant(*Value);
    // Under doAttrNull a missing attribute can be told from one that is present but empty; without
    // it both read as "".
    return FState->Options.Contains(doAttrNull) ? Variant::Null() : Variant(String());
}

void TXMLNode::SetAttribute(const String& AttrName, const Variant& Value)
{
    if (FNode.nodeType() != NODE_ELEMENT && FNode.nodeType() != NODE_PROCESSING_INSTRUCTION)
        throw EXMLDocError("Only elements have attributes (\"" + NodeName() + "\")");
    // Null deletes the attribute, while an Empty variant writes it with the value "".
    if (Value.IsNull())
        FNode.removeAttribute(AttrName);
    else
        FNode.setAttribute(AttrName, VariantToXML(Value));
}

bool TXMLNode::HasAttribute(const String& Name) const
{
    return FNode.getAttribute(Name).has_value();
}

_di_IXMLNodeList TXMLNode::AttributeNodes()
{
    // lock() keeps a living list alive until the caller has it; an expired one is made anew.
    std::shared_ptr<TXMLNodeList> List = FAttributeNodes.lock();
    if (!List)
    {
        List = std::make_shared<TXMLNodeList>(shared_from_this(), true);
        FAttributeNodes = List;
    }
    return List;
}

_di_IXMLNodeList TXMLNode::ChildNodes()
{
    std::shared_ptr<TXMLNodeList> List = FChildNodes.lock();
    if (!List)
    {
        List = std::make_shared<TXMLNodeList>(shared_from_this(), false);
        FChildNodes = List;
    }
    return List;
}

bool TXMLNode::HasChildNodes() const
{
    return FNode.hasChildNodes();
}

_di_IXMLNode TXMLNode::AddChild(const String& TagName, int Index)
{
    if (FNode.nodeType() != NODE_ELEMENT && FNode.nodeType() != NODE_DOCUMENT)
        throw EXMLDocError("Cannot add a child to \"" + NodeName() + "\"");
    // TXMLNodeList::Nodes also comes here to create a missing node by name, so auto-creation
    // cannot add a second root.
    if (FNode.nodeType() == NODE_DOCUMENT && FState->DOM.documentElement())
        throw EXMLDocError("Only one top level element is allowed in an XML document");
    XMLDOMNode Element = FState->DOM.createElement(TagName);
    // Only an insertion before a child needs the children; an element added at the end (a long
    // list being written) does not walk them.
    XMLDOMNode Before;
    // A negative Index, or one for which item() yields no node, leaves Before empty, and the
    // element goes to the end.
    if (Index >= 0)
        Before = FNode.childNodes().item(Index);
    XMLDOMNode Inserted = Before ? FNode.insertBefore(Element, Before) : FNode.appendChild(Element);
    if (!Inserted)
        throw EXMLDocError("Cannot add \"" + TagName + "\" to \"" + NodeName() + "\"");
    return FState->NodeFor(Inserted);
}

_di_IXMLNode TXMLNode::ParentNode()
{
    return FState->NodeFor(FNode.parentNode());
}

_di_IXMLNode TXMLNode::NextSibling()
{
    return FState->NodeFor(FNode.nextSibling());
}

_di_IXMLNode TXMLNode::PreviousSibling()
{
    return FState->NodeFor(FNode.previousSibling());
}

String TXMLNode::XML() const
{
    return FNode.xml();
}
