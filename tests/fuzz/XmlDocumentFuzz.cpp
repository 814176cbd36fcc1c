// Feeds arbitrary bytes to the XML document as a file's text. A text it refuses must say why and
// where; the tree of one it accepts is walked node by node (without recursion, so depth is no
// matter for the walk itself) reading what callers read, each element's name is looked up as the
// network files and the presets look up their children, and the document written out must read
// back to a document that writes the same text (where its declaration names no encoding: the text
// is UTF-8 whatever the declaration says, and a declared encoding is applied when the class library
// saves the document to a file).
#include "FuzzCheck.h"
#include "xml/DOMDocument.h"
#include "xml/XMLDOMNamedNodeMap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// How many elements are looked up by name: a query costs a walk of its own.
constexpr int LookUps = 16;

void Walk(const XMLDOMNode& Top)
{
    std::vector<XMLDOMNode> Pending{Top};
    int Queried = 0;
    while (!Pending.empty())
    {
        const XMLDOMNode Node = Pending.back();
        Pending.pop_back();
        const std::string Name = Node.nodeName();
        Node.nodeValue();
        // An element's text, as settings are read: where it is one text node (or none), so that
        // the walk stays linear.
        if (!Node.firstChild() || !Node.firstChild().nextSibling())
            Node.text();
        const XMLDOMNamedNodeMap Attributes = Node.attributes();
        for (long I = 0; I < Attributes.length(); ++I)
        {
            const XMLDOMNode Attribute = Attributes.item(I);
            Attribute.nodeValue();
            Node.getAttribute(Attribute.nodeName());
        }
        if (Node.nodeType() == NODE_ELEMENT && Queried++ < LookUps)
            Node.parentNode().selectNodes(Name);
        for (XMLDOMNode Child = Node.firstChild(); Child; Child = Child.nextSibling())
            Pending.push_back(Child);
    }
}
// Whether the declaration says anything of an encoding (the parser finds one in any attribute whose
// name ends so).
bool DeclaresEncoding(const DOMDocument& Document)
{
    const XMLDOMNode First = Document.node().firstChild();
    return First && First.nodeType() == NODE_PROCESSING_INSTRUCTION && First.nodeName() == "xml" &&
           strcasestr(First.xml().c_str(), "encoding") != nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    DOMDocument Document;
    if (!Document.loadXML(std::string(reinterpret_cast<const char*>(Data), Size)))
    {
        const XMLDOMParseError& Error = Document.parseError();
        fuzz::Check(Error.errorCode != 0 && !Error.reason.empty() && Error.line >= 1,
                    "a refused text says why and where");
        fuzz::Check(!Document.documentElement(), "a refused text leaves no document");
        return 0;
    }
    Walk(Document.node());
    if (DeclaresEncoding(Document))
        return 0;
    const std::string Once = Document.xml();
    DOMDocument Again;
    fuzz::Check(Again.loadXML(Once), "a written document reads back");
    fuzz::Check(Again.xml() == Once, "a written document reads back as it was");
    return 0;
}
