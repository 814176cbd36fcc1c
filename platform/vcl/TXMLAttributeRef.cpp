/*
 * Forwards reads and assignments of an attribute reference to its node by name, caching nothing.
 */
#include "vcl/TXMLAttributeRef.h"

#include "vcl/IXMLNode.h"

Variant TXMLAttributeRef::Value() const
{
    return FNode->GetAttribute(FName);
}

TXMLAttributeRef& TXMLAttributeRef::operator=(const Variant& V)
{
    FNode->SetAttribute(FName, V);
    return *this;
}
