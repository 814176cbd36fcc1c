/*
 * Owns one COM reference on a DOM document, made in the constructor and released in the
 * destructor. Copies share the same document, so a file loaded through one of them shows in the
 * others.
 */
#include "catalogue/XMLDocumentWrapper.h"

#include "com/ClassObjects.h"
#include "xml/XMLDOMInterfaces.h"

#include <exception>

namespace XML
{
XMLDocumentWrapper::XMLDocumentWrapper()
{
    if (FAILED(
            CoCreateInstance(CLSID_DOMDocument, nullptr,
                             CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
                             IID_IXMLDOMDocument, reinterpret_cast<void**>(&document))))
        document = nullptr;
}

XMLDocumentWrapper::XMLDocumentWrapper(const XMLDocumentWrapper& Other) : document(Other.document)
{
    if (document)
        document->AddRef();
}

XMLDocumentWrapper& XMLDocumentWrapper::operator=(const XMLDocumentWrapper& Other)
{
    // Adding first matters for self-assignment: releasing the last reference first would destroy
    // the document about to be kept.
    if (Other.document)
        Other.document->AddRef();
    if (document)
        document->Release();
    document = Other.document;
    return *this;
}

XMLDocumentWrapper::~XMLDocumentWrapper()
{
    if (document)
        document->Release();
}

bool XMLDocumentWrapper::LoadFile(const std::string& Path)
{
    if (!document)
        return false;
    try
    {
        // Must come before load, which could otherwise return before parsing is done.
        document->put_async(VARIANT_FALSE);
        VARIANT Source;
        VariantInit(&Source);
        Source.vt = VT_BSTR;
        Source.bstrVal = com::StringToBstr(Path);
        VARIANT_BOOL Success = VARIANT_FALSE;
        const HRESULT Hr = document->load(Source, &Success);
        VariantClear(&Source);
        // A failed parse makes load return S_FALSE, which SUCCEEDED accepts, so the flag decides.
        return SUCCEEDED(Hr) && Success == VARIANT_TRUE;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

XMLNodeWrapper XMLDocumentWrapper::DocumentElement() const
{
    if (!document)
        return XMLNodeWrapper();
    IXMLDOMElement* Root = nullptr;
    if (FAILED(document->get_documentElement(&Root)) || !Root)
        return XMLNodeWrapper();
    // The getter already added the reference, so the wrapper takes it over.
    return XMLNodeWrapper(Root, false);
}
} // namespace XML
