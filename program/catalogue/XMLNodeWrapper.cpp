/*
 * Wraps one DOM node and keeps exactly one reference on it through copying, assignment and
 * destruction. Children and attributes are fetched from the DOM on each call, with ComPtr
 * releasing the interim interfaces on every return path.
 */
#include "catalogue/XMLNodeWrapper.h"

#include "com/ComPtr.h"
#include "xml/XMLDOMInterfaces.h"

namespace XML
{
XMLNodeWrapper::XMLNodeWrapper(IXMLDOMNode* Node, bool AddRef) : node(Node)
{
    if (AddRef && node)
        node->AddRef();
}

XMLNodeWrapper::XMLNodeWrapper(const XMLNodeWrapper& Other) : XMLNodeWrapper(Other.node, true) {}

XMLNodeWrapper& XMLNodeWrapper::operator=(const XMLNodeWrapper& Other)
{
    // Adding before releasing keeps a self-assignment safe.
    if (Other.node)
        Other.node->AddRef();
    if (node)
        node->Release();
    node = Other.node;
    return *this;
}

XMLNodeWrapper::~XMLNodeWrapper()
{
    if (node)
        node->Release();
}

int XMLNodeWrapper::ChildCount() const
{
    if (!node)
        return 0;
    ComPtr<IXMLDOMNodeList> List;
    if (FAILED(node->get_childNodes(&List)) || !List)
        return 0;
    LONG Length = 0;
    if (FAILED(List->get_length(&Length)))
        return 0;
    return static_cast<int>(Length);
}

XMLNodeWrapper XMLNodeWrapper::Child(int Index) const
{
    if (!node)
        return XMLNodeWrapper();
    ComPtr<IXMLDOMNodeList> List;
    if (FAILED(node->get_childNodes(&List)) || !List)
        return XMLNodeWrapper();
    IXMLDOMNode* Item = nullptr;
    // An index past the end gives S_FALSE and a null Item, which passes this test and ends as an
    // empty wrapper.
    if (FAILED(List->get_item(Index, &Item)))
        return XMLNodeWrapper();
    return XMLNodeWrapper(Item, false);
}

bool XMLNodeWrapper::GetAttributeText(BSTR Name, BSTR& Text, const std::string& Default) const
{
    if (node)
    {
        ComPtr<IXMLDOMNamedNodeMap> Map;
        ComPtr<IXMLDOMNode> Attribute;
        BSTR Value = nullptr;
        // Nodes without attributes have no map, and a missing name succeeds with a null Attribute,
        // hence the null checks beside the result codes.
        if (SUCCEEDED(node->get_attributes(&Map)) && Map && SUCCEEDED(Map->getNamedItem(Name, &Attribute)) &&
            Attribute && Attribute->get_text(&Value) == S_OK)
        {
            // The old text is freed before being replaced, so Text must hold a valid BSTR or null
            // on entry.
            SysFreeString(Text);
            Text = Value;
            return true;
        }
        SysFreeString(Value);
    }
    SysFreeString(Text);
    Text = com::StringToBstr(Default);
    return false;
}

bool XMLNodeWrapper::GetAttribute(BSTR Name, VARIANT& Value) const
{
    if (!node)
        return false;
    ComPtr<IXMLDOMElement> Element;
    // Only element nodes offer this interface; text and comment nodes stop here.
    if (FAILED(node->QueryInterface(IID_PPV_ARGS(&Element))) || !Element)
        return false;
    // Clears what Value held, so the caller must have initialised it.
    VariantClear(&Value);
    return SUCCEEDED(Element->getAttribute(Name, &Value));
}
} // namespace XML
