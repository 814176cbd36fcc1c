#pragma once
// Read access to one node of a document loaded through the COM form of the DOM: its children by
// index and its attributes. A value class holding one reference on its node; an empty wrapper
// answers 0, empty wrappers and false. Nothing throws.

#include "com/Bstr.h"
#include "com/Variant.h"

#include <string>

struct IXMLDOMNode;

namespace XML
{
class XMLNodeWrapper
{
public:
    XMLNodeWrapper() = default;
    // Takes Node; adds a reference only with AddRef (callers that received the pointer from a DOM
    // call, which handed one over, pass false).
    XMLNodeWrapper(IXMLDOMNode* Node, bool AddRef);
    XMLNodeWrapper(const XMLNodeWrapper& Other);
    XMLNodeWrapper& operator=(const XMLNodeWrapper& Other);
    virtual ~XMLNodeWrapper();

    bool Empty() const { return node == nullptr; }
    IXMLDOMNode* Node() const { return node; }

    // Children of every node type (elements, text, comments).
    int ChildCount() const;
    // Child Index, or an empty wrapper.
    XMLNodeWrapper Child(int Index) const;
    // The attribute's text into Text and true; otherwise Text becomes a copy of Default and the
    // answer is false. Text is a BSTR the caller frees.
    bool GetAttributeText(BSTR Name, BSTR& Text, const std::string& Default) const;
    // The element's attribute into Value (VT_NULL when absent, still true); false for an empty
    // wrapper or a node that is not an element (Value is then left alone).
    bool GetAttribute(BSTR Name, VARIANT& Value) const;

private:
    IXMLDOMNode* node = nullptr;
};
} // namespace XML
