/*
 * Wraps plain DOM nodes in reference-counted COM objects and converts between the DOM's strings
 * and results and BSTR, VARIANT and HRESULT. Objects are made on request by MakeObject and come
 * with a reference the caller must release, so asking twice for the same node gives two different
 * pointers. The getters refuse a null out pointer with E_POINTER, and lookups that find nothing
 * return S_FALSE.
 */
#include "xml/DOMComObjects.h"

#include "com/ObjectMap.h"
#include "xml/XMLDOMNamedNodeMap.h"

using xml_com::CDOMDocument;
QEL_OBJECT_ENTRY_AUTO(CLSID_DOMDocument, CDOMDocument);

namespace xml_com
{
namespace
{
template <class T>
ComObject<T>* MakeObject()
{
    ComObject<T>* Object = nullptr;
    if (FAILED(ComObject<T>::CreateInstance(&Object)))
        return nullptr;
    // This is the reference that passes to the caller.
    Object->AddRef();
    return Object;
}
} // namespace

// The node type picks the class, so a caller may treat the result for an element as an
// IXMLDOMElement. Null means no node or a failed creation.
IXMLDOMNode* NewNodeObject(const XMLDOMNode& Node)
{
    if (!Node)
        return nullptr;
    if (Node.nodeType() == NODE_ELEMENT)
    {
        auto* Element = MakeObject<CXMLDOMElement>();
        if (Element)
            Element->SetNode(Node);
        return Element ? static_cast<IXMLDOMElement*>(Element) : nullptr;
    }
    auto* Plain = MakeObject<CXMLDOMNode>();
    if (Plain)
        Plain->SetNode(Node);
    return Plain;
}

template <class Itf>
HRESULT NodeObjectBase<Itf>::get_childNodes(IXMLDOMNodeList** childList)
{
    if (!childList)
        return E_POINTER;
    auto* List = MakeObject<CXMLDOMNodeList>();
    if (!List)
        return E_OUTOFMEMORY;
    // Asks Node() and not FNode: CDOMDocument overrides Node() with its document's node and does
    // not fill FNode.
    List->FList = Node().childNodes();
    *childList = List;
    return S_OK;
}

template <class Itf>
HRESULT NodeObjectBase<Itf>::get_attributes(IXMLDOMNamedNodeMap** attributeMap)
{
    if (!attributeMap)
        return E_POINTER;
    *attributeMap = nullptr;
    const XMLDOMNode Self = Node();
    if (Self.nodeType() != NODE_ELEMENT)
        return S_FALSE;
    auto* Map = MakeObject<CXMLDOMNamedNodeMap>();
    if (!Map)
        return E_OUTOFMEMORY;
    Map->FMap = Self.attributes();
    *attributeMap = Map;
    return S_OK;
}

template <class Itf>
HRESULT NodeObjectBase<Itf>::get_text(BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = com::StringToBstr(Node().text());
    return S_OK;
}

// The member bodies are in this source file, not in the header, so each interface used with
// NodeObjectBase needs its instantiation here or linking fails.
template class NodeObjectBase<IXMLDOMNode>;
template class NodeObjectBase<IXMLDOMElement>;
template class NodeObjectBase<IXMLDOMDocument>;

HRESULT CXMLDOMElement::getAttribute(BSTR name, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    // Initialises without freeing, because the incoming content of an out parameter is undefined.
    VariantInit(value);
    const auto Text = FNode.getAttribute(com::BstrToString(name));
    if (!Text)
    {
        // VT_NULL marks a missing attribute; one that is present but empty comes back as VT_BSTR.
        value->vt = VT_NULL;
        return S_FALSE;
    }
    value->vt = VT_BSTR;
    value->bstrVal = com::StringToBstr(*Text);
    return S_OK;
}

HRESULT CXMLDOMNodeList::get_length(LONG* listLength)
{
    if (!listLength)
        return E_POINTER;
    *listLength = static_cast<LONG>(FList.length());
    return S_OK;
}

HRESULT CXMLDOMNodeList::get_item(LONG index, IXMLDOMNode** listItem)
{
    if (!listItem)
        return E_POINTER;
    *listItem = NewNodeObject(FList.item(index));
    return *listItem ? S_OK : S_FALSE;
}

HRESULT CXMLDOMNamedNodeMap::getNamedItem(BSTR name, IXMLDOMNode** namedItem)
{
    if (!namedItem)
        return E_POINTER;
    *namedItem = NewNodeObject(FMap.getNamedItem(com::BstrToString(name)));
    return *namedItem ? S_OK : S_FALSE;
}

HRESULT CDOMDocument::put_async(VARIANT_BOOL isAsync)
{
    // VARIANT_TRUE is -1, so the test is against VARIANT_FALSE and a plain 1 also counts as true.
    FDocument.async = isAsync != VARIANT_FALSE;
    return S_OK;
}

HRESULT CDOMDocument::load(VARIANT xmlSource, VARIANT_BOOL* isSuccessful)
{
    if (!isSuccessful)
        return E_POINTER;
    *isSuccessful = VARIANT_FALSE;
    if (xmlSource.vt != VT_BSTR)
        return E_INVALIDARG;
    // A failed load is S_FALSE, which FAILED() does not catch; callers have to look at
    // isSuccessful.
    if (!FDocument.load(com::BstrToString(xmlSource.bstrVal)))
        return S_FALSE;
    *isSuccessful = VARIANT_TRUE;
    return S_OK;
}

// The downcast holds because documentElement yields an element or no node, and NewNodeObject makes
// a CXMLDOMElement for an element. A null result passes through the cast unchanged.
HRESULT CDOMDocument::get_documentElement(IXMLDOMElement** documentElement)
{
    if (!documentElement)
        return E_POINTER;
    *documentElement = static_cast<IXMLDOMElement*>(NewNodeObject(FDocument.documentElement()));
    return *documentElement ? S_OK : S_FALSE;
}
} // namespace xml_com
