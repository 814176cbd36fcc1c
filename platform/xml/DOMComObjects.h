#pragma once
// The COM objects of the document object model over the plain DOM of this layer: every node
// handed out is a new object holding a node handle (so the tree lives while any object does).
// Elements answer IXMLDOMElement; other nodes only IXMLDOMNode.

#include "com/ComObject.h"
#include "xml/DOMDocument.h"
#include "xml/XMLDOMInterfaces.h"
#include "xml/XMLDOMNamedNodeMap.h"

namespace xml_com
{
// A new object for the node (an element object for elements), one reference; null for no node.
IXMLDOMNode* NewNodeObject(const XMLDOMNode& Node);

// What every node object answers, over its node handle.
template <class Itf>
class NodeObjectBase : public ComObjectRoot, public Itf
{
public:
    HRESULT STDMETHODCALLTYPE get_childNodes(IXMLDOMNodeList** childList) override;
    HRESULT STDMETHODCALLTYPE get_attributes(IXMLDOMNamedNodeMap** attributeMap) override;
    HRESULT STDMETHODCALLTYPE get_text(BSTR* text) override;

    void SetNode(const XMLDOMNode& Node) { FNode = Node; }

protected:
    virtual XMLDOMNode Node() const { return FNode; }
    XMLDOMNode FNode;
};

class CXMLDOMNode : public NodeObjectBase<IXMLDOMNode>
{
public:
    using Interfaces = InterfaceList<IXMLDOMNode>;
};

class CXMLDOMElement : public NodeObjectBase<IXMLDOMElement>
{
public:
    using Interfaces = InterfaceList<IXMLDOMElement, InterfaceVia<IXMLDOMNode, IXMLDOMElement>>;
    HRESULT STDMETHODCALLTYPE getAttribute(BSTR name, VARIANT* value) override;
};

class CXMLDOMNodeList : public ComObjectRoot, public IXMLDOMNodeList
{
public:
    using Interfaces = InterfaceList<IXMLDOMNodeList>;
    HRESULT STDMETHODCALLTYPE get_length(LONG* listLength) override;
    HRESULT STDMETHODCALLTYPE get_item(LONG index, IXMLDOMNode** listItem) override;
    XMLDOMNodeList FList;
};

class CXMLDOMNamedNodeMap : public ComObjectRoot, public IXMLDOMNamedNodeMap
{
public:
    using Interfaces = InterfaceList<IXMLDOMNamedNodeMap>;
    HRESULT STDMETHODCALLTYPE getNamedItem(BSTR name, IXMLDOMNode** namedItem) override;
    XMLDOMNamedNodeMap FMap;
};

// The document: class CLSID_DOMDocument in the in-process class table.
class CDOMDocument : public NodeObjectBase<IXMLDOMDocument>
{
public:
    using Interfaces = InterfaceList<IXMLDOMDocument, InterfaceVia<IXMLDOMNode, IXMLDOMDocument>>;
    HRESULT STDMETHODCALLTYPE put_async(VARIANT_BOOL isAsync) override;
    HRESULT STDMETHODCALLTYPE load(VARIANT xmlSource, VARIANT_BOOL* isSuccessful) override;
    HRESULT STDMETHODCALLTYPE get_documentElement(IXMLDOMElement** documentElement) override;

protected:
    XMLDOMNode Node() const override { return FDocument.node(); }

private:
    DOMDocument FDocument;
};
} // namespace xml_com
