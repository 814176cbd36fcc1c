/*
 * Holds an XML document as a parsed tree in FState and moves it to and from text and files. The
 * document is active exactly while FState is set. Before that, FXML or FFileName only records what
 * SetActive(true) will load. Both load paths go through Load, and both save paths go through
 * Serialize. The declaration and node methods work on the live tree and raise EXMLDocError through
 * CheckActive when there is none.
 */
#include "vcl/TXMLDocument.h"

#include "vcl/AtomicFile.h"
#include "vcl/EXMLDocError.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TXMLNode.h"
#include "vcl/XMLDocState.h"
#include "xml/XMLDOMNode.h"
#include "xml/XMLDOMNodeList.h"

TXMLDocument::TXMLDocument(TComponent* AOwner) : TComponent(AOwner) {}

TXMLDocument::~TXMLDocument() = default;

std::shared_ptr<vcl_detail::TXMLDocState> TXMLDocument::NewState() const
{
    auto State = std::make_shared<vcl_detail::TXMLDocState>();
    State->Options = FOptions;
    return State;
}

vcl_detail::TXMLDocState& TXMLDocument::CheckActive()
{
    if (!FState)
        throw EXMLDocError("No active document");
    return *FState;
}

void TXMLDocument::SetActive(bool Value)
{
    if (Value == Active())
        return;
    if (!Value)
    {
        FState.reset();
        return;
    }
    // Waiting XML text wins over a file name; with neither, the document starts as an empty tree.
    if (!FXML.empty())
        LoadFromXML(FXML);
    else if (!FFileName.empty())
        LoadFromFile(FFileName);
    else
        FState = NewState();
}

// Takes effect at the next activation or save; a tree already loaded stays. Waiting XML text is
// dropped, as it would otherwise be preferred to the file.
void TXMLDocument::SetFileName(const String& Value)
{
    FFileName = Value;
    FXML.clear();
}

void TXMLDocument::SetOptions(TXMLDocOptions Value)
{
    // The state keeps its own copy of the options, so a change must reach both.
    FOptions = Value;
    if (FState)
        FState->Options = Value;
}

void TXMLDocument::Load(const String& Text, bool FromFile, const String& Source)
{
    // The new tree replaces the old one only once it has parsed; on failure nothing changes.
    auto State = NewState();
    const bool Ok = FromFile ? State->DOM.load(Source, FMaxFileSize) : State->DOM.loadXML(Text);
    if (!Ok)
    {
        const XMLDOMParseError& E = State->DOM.parseError();
        String Message = FromFile ? "Cannot load \"" + Source + "\": " : String("Cannot load the XML text: ");
        Message += E.reason;
        if (E.line > 0)
            Message += " (line " + std::to_string(E.line) + ", column " + std::to_string(E.linepos) + ")";
        throw EXMLDocError(Message);
    }
    FState = std::move(State);
}

void TXMLDocument::LoadFromFile(const String& AFileName)
{
    const String Name = AFileName.empty() ? FFileName : AFileName;
    if (Name.empty())
        throw EXMLDocError("No file name given");
    Load(String(), true, Name);
    // Reached only when Load has not thrown, so a failed load keeps the former name and waiting
    // text.
    FFileName = Name;
    FXML.clear();
}

void TXMLDocument::LoadFromXML(const String& XML)
{
    Load(XML, false, String());
    FXML.clear();
}

String TXMLDocument::Serialize()
{
    vcl_detail::TXMLDocState& State = CheckActive();
    return State.DOM.xml(FOptions.Contains(doNodeAutoIndent), NodeIndentStr);
}

namespace
{
// UTF-8 to ISO-8859-1; characters beyond it become character references.
String ToLatin1(const String& Utf8)
{
    String Out;
    for (std::size_t I = 0; I < Utf8.size();)
    {
        const auto B = static_cast<unsigned char>(Utf8[I]);
        unsigned Cp = B;
        int Len = B < 0x80 ? 1 : (B >> 5) == 6 ? 2 : (B >> 4) == 14 ? 3 : 4;
        if (Len > 1)
        {
            // Keeps the payload bits of the lead byte; each following byte adds six. For C3 A9,
            // Len is 2, the mask 1F leaves 3, and (3 << 6) | 29 hex gives E9, one output byte. E2
            // 82 AC gives 20AC hex, written as "&#8364;".
            Cp = B & (0x7F >> Len);
            for (int K = 1; K < Len && I + K < Utf8.size(); ++K)
                Cp = (Cp << 6) | (static_cast<unsigned char>(Utf8[I + K]) & 0x3F);
        }
        I += static_cast<std::size_t>(Len);
        if (Cp < 0x100)
            Out += static_cast<char>(Cp);
        else
            Out += "&#" + std::to_string(Cp) + ";";
    }
    return Out;
}
} // namespace

void TXMLDocument::SaveToFile(const String& AFileName)
{
    const String Name = AFileName.empty() ? FFileName : AFileName;
    if (Name.empty())
        throw EXMLDocError("No file name given");
    // Upper case makes the comparison ignore case. An empty encoding is written as UTF-8, and an
    // unsupported one throws before the file is touched.
    const String Enc = UpperCase(Encoding());
    String Text = Serialize();
    if (Enc == "ISO-8859-1" || Enc == "LATIN1" || Enc == "LATIN-1")
        Text = ToLatin1(Text);
    else if (!Enc.empty() && Enc != "UTF-8" && Enc != "UTF8")
        throw EXMLDocError("Cannot save \"" + Name + "\" in the encoding \"" + Encoding() + "\"");
    vcl_detail::WriteFileAtomically(Name, Text);
}

void TXMLDocument::SaveToXML(String& XML)
{
    XML = Serialize();
}

// While inactive this is the waiting text as it was given; while active it is built from the tree,
// so it includes edits.
String TXMLDocument::XML()
{
    if (!FState)
        return FXML;
    return Serialize();
}

// An active document parses the text at once and throws if it is malformed. An inactive one only
// stores it, so errors appear on activation.
void TXMLDocument::SetXML(const String& Value)
{
    if (FState)
        LoadFromXML(Value);
    else
    {
        FXML = Value;
        FFileName.clear();
    }
}

XMLDOMNode TXMLDocument::Declaration(bool Create)
{
    vcl_detail::TXMLDocState& State = CheckActive();
    // Only the very first node can be the declaration; First is null in an empty document.
    const XMLDOMNode First = State.DOM.childNodes().item(0);
    if (First && First.nodeType() == NODE_PROCESSING_INSTRUCTION && First.nodeName() == "xml")
        return First;
    if (!Create)
        return XMLDOMNode();
    XMLDOMNode Decl = State.DOM.createProcessingInstruction("xml", "version=\"1.0\"");
    XMLDOMNode Doc = State.DOM.node();
    // XML allows nothing before the declaration, so it goes ahead of any existing first node.
    return First ? Doc.insertBefore(Decl, First) : Doc.appendChild(Decl);
}

String TXMLDocument::Version()
{
    const XMLDOMNode Decl = Declaration(false);
    return Decl ? Decl.getAttribute("version").value_or(String()) : String();
}

void TXMLDocument::SetVersion(const String& Value)
{
    Declaration(true).setAttribute("version", Value);
}

String TXMLDocument::Encoding()
{
    const XMLDOMNode Decl = Declaration(false);
    return Decl ? Decl.getAttribute("encoding").value_or(String()) : String();
}

void TXMLDocument::SetEncoding(const String& Value)
{
    XMLDOMNode Decl = Declaration(true);
    if (Value.empty())
        Decl.removeAttribute("encoding");
    else
        Decl.setAttribute("encoding", Value);
}

_di_IXMLNode TXMLDocument::DocumentElement()
{
    vcl_detail::TXMLDocState& State = CheckActive();
    return State.NodeFor(State.DOM.documentElement());
}

void TXMLDocument::SetDocumentElement(const _di_IXMLNode& Value)
{
    vcl_detail::TXMLDocState& State = CheckActive();
    // The cast gives null for a null Value as well as for another implementation of the interface.
    // Comparing states rejects nodes of other documents.
    auto* Node = dynamic_cast<TXMLNode*>(Value.get());
    if (!Node || Node->State().get() != &State || Node->NodeType() != ntElement)
        throw EXMLDocError("The document element must be an element of this document");
    State.DOM.putref_documentElement(Node->DOMNode());
}

_di_IXMLNodeList TXMLDocument::ChildNodes()
{
    vcl_detail::TXMLDocState& State = CheckActive();
    return State.NodeFor(State.DOM.node())->ChildNodes();
}

_di_IXMLNode TXMLDocument::AddChild(const String& TagName)
{
    vcl_detail::TXMLDocState& State = CheckActive();
    return State.NodeFor(State.DOM.node())->AddChild(TagName);
}

// The element belongs to this document but has no place in the tree until it is inserted.
_di_IXMLNode TXMLDocument::CreateElement(const String& TagName)
{
    vcl_detail::TXMLDocState& State = CheckActive();
    return State.NodeFor(State.DOM.createElement(TagName));
}

// Unlike its neighbours it does not throw when inactive. A document holding just a declaration or
// comments also counts as empty.
bool TXMLDocument::IsEmptyDoc()
{
    return !FState || !FState->DOM.documentElement();
}
