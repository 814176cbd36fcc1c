#pragma once
// An XML document component: loaded from a file or text, read and changed through its nodes,
// saved back. A file that is not well-formed raises EXMLDocError naming the file, line, column
// and reason, and leaves both the file and the document as they were. Saving replaces the file
// atomically.

#include "vcl/IXMLNode.h"
#include "vcl/IXMLNodeList.h"
#include "vcl/TComponent.h"
#include "xml/DOMDocument.h"

#include <cstdint>
#include <memory>

namespace vcl_detail
{
struct TXMLDocState;
}

class TXMLDocument : public TComponent
{
public:
    explicit TXMLDocument(TComponent* AOwner);
    ~TXMLDocument() override;

    // Activating loads FileName, or the XML text given, or starts an empty document; deactivating
    // drops the document. Node and document operations need an active document (EXMLDocError).
    bool Active() const { return FState != nullptr; }
    void SetActive(bool Value);

    const String& FileName() const { return FFileName; }
    void SetFileName(const String& Value);

    // Default: doNodeAutoCreate, doAttrNull.
    TXMLDocOptions Options() const { return FOptions; }
    void SetOptions(TXMLDocOptions Value);
    String NodeIndentStr = "  ";

    // The largest file LoadFromFile (and activation from FileName) reads; a pipe, a device or a
    // larger file is refused unread (EXMLDocError). Default: DOMDocument::DefaultMaxFileSize.
    std::uint64_t MaxFileSize() const { return FMaxFileSize; }
    void SetMaxFileSize(std::uint64_t Value) { FMaxFileSize = Value; }

    void LoadFromFile(const String& AFileName = String());
    void LoadFromXML(const String& XML);
    // Writes the document to AFileName (or FileName); UTF-8 unless Encoding names ISO-8859-1.
    void SaveToFile(const String& AFileName = String());
    void SaveToXML(String& XML);

    // The document as text; setting it replaces the document (and activates it when active).
    String XML();
    void SetXML(const String& Value);

    // The declaration's values; "" when there is none. Setting adds a declaration if needed.
    String Version();
    void SetVersion(const String& Value);
    String Encoding();
    void SetEncoding(const String& Value);

    _di_IXMLNode DocumentElement();
    void SetDocumentElement(const _di_IXMLNode& Value);
    // The nodes at the top of the document (declaration, comments, the root element).
    _di_IXMLNodeList ChildNodes();
    // The root element, when the document has none yet.
    _di_IXMLNode AddChild(const String& TagName);
    // A new element that belongs to no place yet (e.g. for SetDocumentElement).
    _di_IXMLNode CreateElement(const String& TagName);
    bool IsEmptyDoc();

private:
    std::shared_ptr<vcl_detail::TXMLDocState> NewState() const;
    vcl_detail::TXMLDocState& CheckActive();
    void Load(const String& Text, bool FromFile, const String& Source);
    XMLDOMNode Declaration(bool Create);
    String Serialize();

    std::shared_ptr<vcl_detail::TXMLDocState> FState;
    String FFileName;
    String FXML; // text to activate from, when set while inactive
    TXMLDocOptions FOptions{doNodeAutoCreate, doAttrNull};
    std::uint64_t FMaxFileSize = DOMDocument::DefaultMaxFileSize;
};
