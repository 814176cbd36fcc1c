#pragma once
// What IXMLNode::Attributes(name) returns: reads as the attribute's Variant value and takes an
// assignment, so that `Node->Attributes("Freq") = 474000;` and `int F = Node->Attributes("Freq");`
// read like the class library's indexed property.

#include "vcl/Variant.h"

class IXMLNode;

class TXMLAttributeRef
{
public:
    TXMLAttributeRef(IXMLNode* Node, String Name) : FNode(Node), FName(std::move(Name)) {}

    Variant Value() const;
    operator Variant() const { return Value(); }
    operator int() const { return Value(); }
    operator std::int64_t() const { return Value(); }
    operator double() const { return Value(); }
    operator bool() const { return Value(); }
    operator String() const { return Value(); }
    operator TDateTime() const { return Value(); }

    TXMLAttributeRef& operator=(const Variant& V);
    TXMLAttributeRef& operator=(const TXMLAttributeRef& Other) { return *this = Other.Value(); }

private:
    IXMLNode* FNode;
    String FName;
};
