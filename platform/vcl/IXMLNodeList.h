#pragma once
// The child nodes (or attribute nodes) of a node.

#include "vcl/System.h"
#include "vcl/XMLDocTypes.h"

class IXMLNodeList
{
public:
    virtual ~IXMLNodeList() = default;

    virtual int Count() const = 0;
    // EListError for an index out of range.
    virtual _di_IXMLNode Nodes(int Index) = 0;
    // The first element with this name; created when missing if the document has
    // doNodeAutoCreate, else EXMLDocError.
    virtual _di_IXMLNode Nodes(const String& Name) = 0;
    _di_IXMLNode operator[](int Index) { return Nodes(Index); }
    _di_IXMLNode operator[](const String& Name) { return Nodes(Name); }
    // The first element with this name, or null.
    virtual _di_IXMLNode FindNode(const String& NodeName) = 0;
    virtual int IndexOf(const _di_IXMLNode& Node) = 0;
    virtual int IndexOf(const String& Name) = 0;
    virtual _di_IXMLNode First() = 0;
    virtual _di_IXMLNode Last() = 0;

    // Appends / inserts Node (taken out of where it was); its index.
    virtual int Add(const _di_IXMLNode& Node) = 0;
    virtual void Insert(int Index, const _di_IXMLNode& Node) = 0;
    // Delete returns the index the node had, -1 when not found.
    virtual int Delete(int Index) = 0;
    virtual int Delete(const String& Name) = 0;
    virtual int Remove(const _di_IXMLNode& Node) = 0;
    virtual void Clear() = 0;
};
