#include "xml/DOMDocument.h"

#include "xml/XmlStore.h"

#include "win/RegularFile.h"

#include <algorithm>
#include <sstream>

namespace
{
constexpr long XML_E_FILE_NOT_FOUND = static_cast<long>(0x800C0006u);
constexpr long XML_E_PARSE = static_cast<long>(0xC00CE500u);
// Access denied: the file is there but is not one that may be read (a pipe, a device, too large).
constexpr long XML_E_FILE_UNREADABLE = static_cast<long>(0x80070005u);

constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

// The deepest nesting of elements a document may have, as the platform's parser allows by
// default. Deeper documents are refused: nothing a program reads nests that deep, and writing one
// back with indentation would grow with the square of its depth.
constexpr int MaxElementDepth = 256;

// Finds the first element nested deeper than MaxElementDepth, without recursion.
class DepthProbe : public pugi::xml_tree_walker
{
public:
    pugi::xml_node TooDeep;

    bool for_each(pugi::xml_node& Node) override
    {
        if (Node.type() == pugi::node_element && depth() >= MaxElementDepth)
        {
            TooDeep = Node;
            return false;
        }
        return true;
    }
};

bool IsLocalPath(const std::string& Path)
{
    const auto Colon = Path.find("://");
    return Colon == std::string::npos || Path.compare(0, 7, "file://") == 0;
}
} // namespace

DOMDocument::DOMDocument() : FStore(std::make_shared<xml_detail::XmlStore>()) {}

bool DOMDocument::load(const std::string& Path, std::uint64_t MaxFileSize)
{
    FParseError = XMLDOMParseError();
    FParseError.url = Path;
    if (!IsLocalPath(Path))
    {
        FStore = std::make_shared<xml_detail::XmlStore>();
        FParseError.errorCode = XML_E_FILE_NOT_FOUND;
        FParseError.reason = "Only local files can be loaded.";
        return false;
    }
    const std::string FileName = Path.compare(0, 7, "file://") == 0 ? Path.substr(7) : Path;
    Files::RegularFile File = Files::RegularFile::Read(FileName, MaxFileSize);
    if (!File.Ok())
    {
        // An empty file is read (and reported by the parser); a missing one, a pipe, a device or
        // a file beyond the cap is not, and the document stays empty.
        FStore = std::make_shared<xml_detail::XmlStore>();
        if (File.GetStatus() == Files::RegularFile::Status::Missing)
        {
            FParseError.errorCode = XML_E_FILE_NOT_FOUND;
            FParseError.reason = "The system cannot locate the resource specified.";
        }
        else
        {
            FParseError.errorCode = XML_E_FILE_UNREADABLE;
            FParseError.reason = "The file cannot be read: " + File.Reason() + ".";
        }
        return false;
    }
    return Parse(File.Bytes(), Path);
}

bool DOMDocument::loadXML(const std::string& Text)
{
    FParseError = XMLDOMParseError();
    return Parse(Text, std::string());
}

bool DOMDocument::Parse(const std::string& Bytes, const std::string& Url)
{
    // Nodes handed out before stay valid in the old tree; the document starts a new one.
    auto Store = std::make_shared<xml_detail::XmlStore>();
    Store->Document.reset();
    const pugi::xml_parse_result Result = Store->Document.load_buffer(Bytes.data(), Bytes.size(), ParseOptions,
                                                                      pugi::encoding_auto);
    std::string Reason;
    std::ptrdiff_t Offset = 0;
    if (!Result)
    {
        Reason = Result.description();
        Offset = Result.offset;
    }
    else
    {
        DepthProbe Probe;
        Store->Document.traverse(Probe);
        if (Probe.TooDeep)
        {
            Reason = "Elements are nested deeper than " + std::to_string(MaxElementDepth) + " levels";
            Offset = std::max<std::ptrdiff_t>(Probe.TooDeep.offset_debug(), 0);
        }
    }
    if (!Reason.empty())
    {
        FStore = std::make_shared<xml_detail::XmlStore>();
        FParseError.errorCode = XML_E_PARSE;
        FParseError.reason = Reason;
        FParseError.url = Url;
        FParseError.filepos = static_cast<long>(Offset);
        long Line = 1, Column = 1;
        for (std::ptrdiff_t I = 0; I < Offset && I < static_cast<std::ptrdiff_t>(Bytes.size()); ++I)
        {
            if (Bytes[static_cast<std::size_t>(I)] == '\n')
                ++Line, Column = 1;
            else
                ++Column;
        }
        FParseError.line = Line;
        FParseError.linepos = Column;
        return false;
    }
    Store->ResetLimbo();
    FStore = std::move(Store);
    return true;
}

XMLDOMNode DOMDocument::node() const
{
    return XMLDOMNode(FStore, FStore->Document.internal_object());
}

XMLDOMNode DOMDocument::documentElement() const
{
    for (pugi::xml_node C = FStore->Document.first_child(); C; C = C.next_sibling())
        if (C.type() == pugi::node_element && !FStore->IsLimbo(C))
            return XMLDOMNode(FStore, C.internal_object());
    return XMLDOMNode();
}

void DOMDocument::putref_documentElement(const XMLDOMNode& Element)
{
    if (Element.nodeType() != NODE_ELEMENT)
        return;
    XMLDOMNode Old = documentElement();
    if (Old == Element)
        return;
    XMLDOMNode Doc = node();
    if (Old)
    {
        Doc.insertBefore(Element, Old);
        Doc.removeChild(Old);
    }
    else
        Doc.appendChild(Element);
}

XMLDOMNode DOMDocument::createElement(const std::string& TagName)
{
    pugi::xml_node N = FStore->Limbo.append_child(pugi::node_element);
    N.set_name(TagName.c_str());
    return XMLDOMNode(FStore, N.internal_object());
}

XMLDOMNode DOMDocument::createTextNode(const std::string& Data)
{
    pugi::xml_node N = FStore->Limbo.append_child(pugi::node_pcdata);
    N.set_value(Data.c_str());
    return XMLDOMNode(FStore, N.internal_object());
}

XMLDOMNode DOMDocument::createComment(const std::string& Data)
{
    pugi::xml_node N = FStore->Limbo.append_child(pugi::node_comment);
    N.set_value(Data.c_str());
    return XMLDOMNode(FStore, N.internal_object());
}

XMLDOMNode DOMDocument::createProcessingInstruction(const std::string& Target, const std::string& Data)
{
    if (Target == "xml")
    {
        // A declaration can only live at the top of a document: it is placed there at once.
        pugi::xml_node N = FStore->Document.prepend_child(pugi::node_declaration);
        ++FStore->Changes;
        // Take the pseudo-attributes apart: version="1.0" encoding="UTF-8".
        pugi::xml_document Probe;
        if (Probe.load_string(("<?xml " + Data + "?><x/>").c_str(), pugi::parse_declaration))
            for (pugi::xml_attribute A = Probe.first_child().first_attribute(); A; A = A.next_attribute())
                N.append_attribute(A.name()).set_value(A.value());
        return XMLDOMNode(FStore, N.internal_object());
    }
    pugi::xml_node N = FStore->Limbo.append_child(pugi::node_pi);
    N.set_name(Target.c_str());
    N.set_value(Data.c_str());
    return XMLDOMNode(FStore, N.internal_object());
}

std::string DOMDocument::xml(bool Indent, const std::string& IndentText) const
{
    std::ostringstream Out;
    const unsigned Flags = Indent ? pugi::format_indent : pugi::format_raw;
    bool First = true;
    for (pugi::xml_node C = FStore->Document.first_child(); C; C = C.next_sibling())
    {
        if (FStore->IsLimbo(C))
            continue;
        if (!First && !Indent)
            Out << "\n";
        C.print(Out, IndentText.c_str(), Flags);
        First = false;
    }
    std::string Text = Out.str();
    if (!Text.empty() && Text.back() != '\n')
        Text += '\n';
    return Text;
}
