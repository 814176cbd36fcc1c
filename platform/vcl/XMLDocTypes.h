#pragma once
// Types shared by the XML document classes: options, node kinds and interface pointers.

#include "vcl/Set.h"

#include <memory>

enum TXMLDocOption
{
    doNodeAutoCreate, // ChildNodes->Nodes(name) creates a missing element instead of raising
    doNodeAutoIndent, // SaveToFile/XML write one element per line, indented
    doAttrNull        // a missing attribute reads as Null (otherwise as empty text)
};
using TXMLDocOptions = Set<TXMLDocOption, doNodeAutoCreate, doAttrNull>;

enum TNodeType
{
    ntReserved,
    ntElement,
    ntAttribute,
    ntText,
    ntCData,
    ntEntityRef,
    ntEntity,
    ntProcessingInstr,
    ntComment,
    ntDocument,
    ntDocType,
    ntDocFragment,
    ntNotation
};

class IXMLNode;
class IXMLNodeList;
// Nodes and node lists are shared: a pointer stays valid as long as it is held, even after the
// node was deleted from its document or the document was freed or reloaded.
using _di_IXMLNode = std::shared_ptr<IXMLNode>;
using _di_IXMLNodeList = std::shared_ptr<IXMLNodeList>;
