#pragma once
// A node of a TXMLDocument: element, text, comment, processing instruction or attribute.

#include "vcl/TXMLAttributeRef.h"
#include "vcl/Variant.h"
#include "vcl/XMLDocTypes.h"

class IXMLNode
{
public:
    virtual ~IXMLNode() = default;

    virtual String NodeName() const = 0;
    virtual TNodeType NodeType() const = 0;
    // Text nodes, attributes and the like: their text. Elements: their text when they hold one
    // text node, Null when empty, EXMLDocError when they hold elements.
    virtual Variant NodeValue() const = 0;
    virtual void SetNodeValue(const Variant& Value) = 0;
    virtual String Text() const = 0;
    virtual void SetText(const String& Value) = 0;
    // An element holding exactly one text node.
    virtual bool IsTextElement() const = 0;

    TXMLAttributeRef Attributes(const String& AttrName) { return TXMLAttributeRef(this, AttrName); }
    // The attribute's value as text; Null when missing (or empty text without doAttrNull).
    virtual Variant GetAttribute(const String& AttrName) const = 0;
    // Null removes the attribute. Numbers are written with '.', booleans as "True"/"False",
    // dates as "yyyy-mm-ddThh:nn:ss.zzz", whatever the format settings.
    virtual void SetAttribute(const String& AttrName, const Variant& Value) = 0;
    virtual bool HasAttribute(const String& Name) const = 0;
    virtual _di_IXMLNodeList AttributeNodes() = 0;

    virtual _di_IXMLNodeList ChildNodes() = 0;
    virtual bool HasChildNodes() const = 0;
    // A new element at the end, or at Index among the children.
    virtual _di_IXMLNode AddChild(const String& TagName, int Index = -1) = 0;
    virtual _di_IXMLNode ParentNode() = 0;
    virtual _di_IXMLNode NextSibling() = 0;
    virtual _di_IXMLNode PreviousSibling() = 0;

    // The node and its subtree as text.
    virtual String XML() const = 0;
};
