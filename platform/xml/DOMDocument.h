#pragma once
// An XML document held in memory: loaded from a local file or text, read and changed through its
// nodes, written back as text. Loading is always synchronous (async is kept for callers that set
// it). Whitespace-only text between elements is not kept; comments and processing instructions
// are. Document type declarations are skipped and their entities never expanded.

#include "xml/XMLDOMNode.h"
#include "xml/XMLDOMNodeList.h"
#include "xml/XMLDOMParseError.h"

#include <cstdint>

class DOMDocument
{
public:
    DOMDocument();

    bool async = false;

    // The largest file load reads unless told otherwise: far beyond a description or settings
    // file of this system.
    static constexpr std::uint64_t DefaultMaxFileSize = 16ULL << 20;

    // A local file name (or a file:// URL). False, with parseError filled in, when the file cannot
    // be read or is not well-formed XML; the document is then empty. Only a regular file of at most
    // MaxFileSize bytes is read: a pipe, a device or a larger file is refused at once, unread.
    bool load(const std::string& Path, std::uint64_t MaxFileSize = DefaultMaxFileSize);
    bool loadXML(const std::string& Text);
    const XMLDOMParseError& parseError() const { return FParseError; }

    // The document node itself.
    XMLDOMNode node() const;
    // The root element, or no node.
    XMLDOMNode documentElement() const;
    // Replaces the root element (or sets the first one).
    void putref_documentElement(const XMLDOMNode& Element);
    XMLDOMNodeList childNodes() const { return node().childNodes(); }
    XMLDOMNode selectSingleNode(const std::string& XPath) const { return node().selectSingleNode(XPath); }
    XMLDOMNodeList selectNodes(const std::string& XPath) const { return node().selectNodes(XPath); }

    // New nodes belong to this document but are in no place until inserted.
    XMLDOMNode createElement(const std::string& TagName);
    XMLDOMNode createTextNode(const std::string& Data);
    XMLDOMNode createComment(const std::string& Data);
    // The "xml" target makes the declaration; its pseudo-attributes are then the declaration's
    // attributes (version, encoding, standalone) and read and written as attributes. A
    // declaration takes its place at the top of the document as soon as it is created.
    XMLDOMNode createProcessingInstruction(const std::string& Target, const std::string& Data);

    // The whole document as UTF-8 text; with Indent, every element on its own line, nested
    // elements indented by IndentText.
    std::string xml(bool Indent = false, const std::string& IndentText = "  ") const;

private:
    bool Parse(const std::string& Bytes, const std::string& Url);
    std::shared_ptr<xml_detail::XmlStore> FStore;
    XMLDOMParseError FParseError;
};
