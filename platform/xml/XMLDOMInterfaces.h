#pragma once
// The COM form of the document object model: the class DOMDocument, made by class id, and the
// interfaces of its document, nodes, node lists and attribute maps, with only the members that
// callers of this system use (loading a file, the root element, children by index, attributes by
// name). Texts are BSTRs; a missing attribute answers S_FALSE with a VT_NULL variant.

#include "com/Bstr.h"
#include "com/Unknown.h"
#include "com/Variant.h"

struct IXMLDOMNodeList;
struct IXMLDOMNamedNodeMap;
struct IXMLDOMElement;

struct IXMLDOMNode : IUnknown
{
    // The node's children (every node type), as they are now.
    virtual HRESULT STDMETHODCALLTYPE get_childNodes(IXMLDOMNodeList** childList) = 0;
    // The attributes of an element; S_FALSE and null for other nodes.
    virtual HRESULT STDMETHODCALLTYPE get_attributes(IXMLDOMNamedNodeMap** attributeMap) = 0;
    // The text of the node and everything below it.
    virtual HRESULT STDMETHODCALLTYPE get_text(BSTR* text) = 0;
};
QEL_DECLARE_IID(IXMLDOMNode, "{2933BF80-7B36-11D2-B20E-00C04F983E60}");

struct IXMLDOMNodeList : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_length(LONG* listLength) = 0;
    // S_FALSE and null for an index out of range.
    virtual HRESULT STDMETHODCALLTYPE get_item(LONG index, IXMLDOMNode** listItem) = 0;
};
QEL_DECLARE_IID(IXMLDOMNodeList, "{2933BF82-7B36-11D2-B20E-00C04F983E60}");

struct IXMLDOMNamedNodeMap : IUnknown
{
    // S_FALSE and null when there is no attribute of that name.
    virtual HRESULT STDMETHODCALLTYPE getNamedItem(BSTR name, IXMLDOMNode** namedItem) = 0;
};
QEL_DECLARE_IID(IXMLDOMNamedNodeMap, "{2933BF83-7B36-11D2-B20E-00C04F983E60}");

struct IXMLDOMElement : IXMLDOMNode
{
    // The attribute's value as VT_BSTR; S_FALSE and VT_NULL when the element has none.
    virtual HRESULT STDMETHODCALLTYPE getAttribute(BSTR name, VARIANT* value) = 0;
};
QEL_DECLARE_IID(IXMLDOMElement, "{2933BF86-7B36-11D2-B20E-00C04F983E60}");

struct IXMLDOMDocument : IXMLDOMNode
{
    // Loading is always synchronous; the flag is kept.
    virtual HRESULT STDMETHODCALLTYPE put_async(VARIANT_BOOL isAsync) = 0;
    // xmlSource: a VT_BSTR path. isSuccessful VARIANT_TRUE when the file was read and is
    // well-formed; S_FALSE and VARIANT_FALSE when it is missing, empty or malformed.
    virtual HRESULT STDMETHODCALLTYPE load(VARIANT xmlSource, VARIANT_BOOL* isSuccessful) = 0;
    // The root element; S_FALSE and null when the document has none.
    virtual HRESULT STDMETHODCALLTYPE get_documentElement(IXMLDOMElement** documentElement) = 0;
};
QEL_DECLARE_IID(IXMLDOMDocument, "{2933BF81-7B36-11D2-B20E-00C04F983E60}");

inline constexpr CLSID CLSID_DOMDocument = com::MakeGuid("{2933BF90-7B36-11D2-B20E-00C04F983E60}");
