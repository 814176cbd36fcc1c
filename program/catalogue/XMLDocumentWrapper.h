#pragma once
// One XML document through the COM form of the DOM (class DOMDocument): a file loaded
// synchronously and its root element. Empty when the document object could not be made (COM not
// initialised on the thread); every operation then answers false or an empty node. Nothing throws.

#include "catalogue/XMLNodeWrapper.h"

#include <string>

struct IXMLDOMDocument;

namespace XML
{
class XMLDocumentWrapper
{
public:
    XMLDocumentWrapper();
    XMLDocumentWrapper(const XMLDocumentWrapper& Other);
    XMLDocumentWrapper& operator=(const XMLDocumentWrapper& Other);
    virtual ~XMLDocumentWrapper();

    bool Empty() const { return document == nullptr; }
    // True when the file was read and is well-formed; a missing, empty or malformed file gives
    // false and the wrapper may load another.
    bool LoadFile(const std::string& Path);
    XMLNodeWrapper DocumentElement() const;

private:
    IXMLDOMDocument* document = nullptr;
};
} // namespace XML
