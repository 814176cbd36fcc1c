#pragma once
// The child nodes or the attribute nodes of a TXMLNode, read live from the tree. The nodes are
// taken once and kept while the document stays unchanged, so that walking a long list by index
// costs one pass, not one pass per item.

#include "vcl/IXMLNodeList.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

class TXMLNode;

class TXMLNodeList : public IXMLNodeList
{
public:
    TXMLNodeList(std::shared_ptr<TXMLNode> Owner, bool Attributes) : FOwner(std::move(Owner)), FAttributes(Attributes)
    {}

    int Count() const override;
    _di_IXMLNode Nodes(int Index) override;
    _di_IXMLNode Nodes(const String& Name) override;
    _di_IXMLNode FindNode(const String& NodeName) override;
    int IndexOf(const _di_IXMLNode& Node) override;
    int IndexOf(const String& Name) override;
    _di_IXMLNode First() override;
    _di_IXMLNode Last() override;
    int Add(const _di_IXMLNode& Node) override;
    void Insert(int Index, const _di_IXMLNode& Node) override;
    int Delete(int Index) override;
    int Delete(const String& Name) override;
    int Remove(const _di_IXMLNode& Node) override;
    void Clear() override;

private:
    // The nodes as the tree holds them now.
    const std::vector<XMLDOMNode>& Items() const;

    std::shared_ptr<TXMLNode> FOwner;
    bool FAttributes;
    mutable std::vector<XMLDOMNode> FItems;
    mutable unsigned long long FItemsTaken = 0; // the document's change count when FItems was taken
    mutable bool FHasItems = false;
};
