/*
 * Presents the children or the attributes of one node as an indexed list. Reads go through Items,
 * which takes the nodes from the DOM again when the change count has moved. Changes are made on
 * the DOM and not on the cached vector, so the next read picks them up. Nodes are handed out as
 * wrappers from the shared state's NodeFor, and nodes passed in are unwrapped by DOMOf.
 */
#include "vcl/TXMLNodeList.h"

#include "vcl/EListError.h"
#include "vcl/EXMLDocError.h"
#include "vcl/TXMLNode.h"
#include "vcl/XMLDocState.h"
#include "xml/XMLDOMNamedNodeMap.h"
#include "xml/XMLDOMNodeList.h"

#include <vector>

namespace
{
[[noreturn]] void IndexError(int Index)
{
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

// A null Node fails the cast too and raises the same error. The reference returned points into the
// wrapper, so Node must outlive its use.
const XMLDOMNode& DOMOf(const _di_IXMLNode& Node)
{
    auto* Impl = dynamic_cast<TXMLNode*>(Node.get());
    if (!Impl)
        throw EXMLDocError("Not a node of this document");
    return Impl->DOMNode();
}
} // namespace

// The reference stays valid, but its contents are replaced by the first call after a change to the
// tree.
const std::vector<XMLDOMNode>& TXMLNodeList::Items() const
{
    const XMLDOMNode& Owner = FOwner->DOMNode();
    const unsigned long long Changes = Owner.ChangeCount();
    // The flag is needed because FItemsTaken starts at 0: at a change count of 0 an unfilled list
    // would pass for an empty one.
    if (FHasItems && FItemsTaken == Changes)
        return FItems;
    FItems.clear();
    if (FAttributes)
    {
        const XMLDOMNamedNodeMap Map = Owner.attributes();
        for (long I = 0; I < Map.length(); ++I)
            FItems.push_back(Map.item(I));
    }
    else
    {
        const XMLDOMNodeList List = Owner.childNodes();
        for (long I = 0; I < List.length(); ++I)
            FItems.push_back(List.item(I));
    }
    // Stamped after the pass, so that one cut short by an exception is not taken for complete.
    FItemsTaken = Changes;
    FHasItems = true;
    return FItems;
}

int TXMLNodeList::Count() const
{
    return static_cast<int>(Items().size());
}

_di_IXMLNode TXMLNodeList::Nodes(int Index)
{
    const auto& List = Items();
    if (Index < 0 || Index >= static_cast<int>(List.size()))
        IndexError(Index);
    return FOwner->State()->NodeFor(List[static_cast<std::size_t>(Index)]);
}

// With doNodeAutoCreate, asking a child list for a missing name changes the document: the element
// is appended to the owner. Use FindNode to look without creating.
_di_IXMLNode TXMLNodeList::Nodes(const String& Name)
{
    if (_di_IXMLNode Found = FindNode(Name))
        return Found;
    if (!FAttributes && FOwner->State()->Options.Contains(doNodeAutoCreate))
        return FOwner->AddChild(Name);
    throw EXMLDocError("Node \"" + Name + "\" not found");
}

_di_IXMLNode TXMLNodeList::FindNode(const String& NodeName)
{
    for (const XMLDOMNode& Item : Items())
        if (Item.nodeName() == NodeName)
            return FOwner->State()->NodeFor(Item);
    return nullptr;
}

int TXMLNodeList::IndexOf(const _di_IXMLNode& Node)
{
    if (!Node)
        return -1;
    const auto& List = Items();
    const XMLDOMNode& Target = DOMOf(Node);
    for (std::size_t I = 0; I < List.size(); ++I)
        if (List[I] == Target)
            return static_cast<int>(I);
    return -1;
}

// With duplicate names the first one counts, so Delete by name removes one node per call.
int TXMLNodeList::IndexOf(const String& Name)
{
    const auto& List = Items();
    for (std::size_t I = 0; I < List.size(); ++I)
        if (List[I].nodeName() == Name)
            return static_cast<int>(I);
    return -1;
}

// An empty list gives nullptr here, where Nodes(0) would raise.
_di_IXMLNode TXMLNodeList::First()
{
    return Count() > 0 ? Nodes(0) : nullptr;
}

_di_IXMLNode TXMLNodeList::Last()
{
    const int N = Count();
    return N > 0 ? Nodes(N - 1) : nullptr;
}

// The index is looked up after the insertion, in a list taken afresh from the changed tree.
int TXMLNodeList::Add(const _di_IXMLNode& Node)
{
    Insert(-1, Node);
    return IndexOf(Node);
}

void TXMLNodeList::Insert(int Index, const _di_IXMLNode& Node)
{
    if (FAttributes)
        throw EXMLDocError("Attribute nodes cannot be inserted; set the attribute instead");
    const XMLDOMNode& Child = DOMOf(Node);
    XMLDOMNode Parent = FOwner->DOMNode();
    // The present root itself is let through, so that it can be moved among the top-level nodes.
    if (Parent.nodeType() == NODE_DOCUMENT && Child.nodeType() == NODE_ELEMENT &&
        FOwner->State()->DOM.documentElement() && !(FOwner->State()->DOM.documentElement() == Child))
        throw EXMLDocError("Only one top level element is allowed in an XML document");
    // A copy, so that the reference node handed to insertBefore does not lie in the cache. With
    // three children, 0 to 2 insert before that child, 3 or a negative index appends, and 4
    // raises.
    const std::vector<XMLDOMNode> List = Items();
    if (Index > static_cast<int>(List.size()))
        IndexError(Index);
    const XMLDOMNode Inserted = Index >= 0 && Index < static_cast<int>(List.size())
                                    ? Parent.insertBefore(Child, List[static_cast<std::size_t>(Index)])
                                    : Parent.appendChild(Child);
    if (!Inserted)
        throw EXMLDocError("Cannot insert \"" + Child.nodeName() + "\" here");
}

int TXMLNodeList::Delete(int Index)
{
    const auto& List = Items();
    if (Index < 0 || Index >= static_cast<int>(List.size()))
        IndexError(Index);
    // Refers into the cache, which stays as it is during the removal because Items alone refills
    // it.
    const XMLDOMNode& Item = List[static_cast<std::size_t>(Index)];
    XMLDOMNode Owner = FOwner->DOMNode();
    if (FAttributes)
        Owner.removeAttribute(Item.nodeName());
    else
        Owner.removeChild(Item);
    return Index;
}

int TXMLNodeList::Delete(const String& Name)
{
    const int Index = IndexOf(Name);
    if (Index >= 0)
        Delete(Index);
    return Index;
}

int TXMLNodeList::Remove(const _di_IXMLNode& Node)
{
    const int Index = IndexOf(Node);
    if (Index >= 0)
        Delete(Index);
    return Index;
}

void TXMLNodeList::Clear()
{
    // Goes from the end, so that the indexes still to be deleted do not shift.
    for (int N = Count(); N > 0; --N)
        Delete(N - 1);
}
