/*
 * Exercises DOMDocument in both directions: text or files parsed into nodes, and nodes built by
 * hand and written as text. Loading tests compare counts, names and values with a known source,
 * and failing loads are judged by parseError and the absence of a document element. A lookup that
 * finds nothing gives a node or optional that tests false, or an empty list, so misses can be
 * checked without exceptions.
 */
#include "xml/DOMDocument.h"
#include "support/ScopedTestRoot.h"
#include "xml/XMLDOMNamedNodeMap.h"
#include "xml/XMLDOMNodeList.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
// The text begins right after the opening parenthesis because an XML declaration must be the very
// first thing in a document. The indentation supplies the whitespace-only text that the loading
// test expects to vanish.
const char* const Parameters = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- device description -->
<Devices>
  <Parameters Type="ATV" Name="Card &amp; Co"/>
  <Device Index="0">
    text <b>bold</b> tail
  </Device>
  <Device Index="1"/>
</Devices>
)";
} // namespace

TEST(DOMDocument, LoadsAFileWithoutWhitespaceNodes)
{
    testing_support::ScopedTestRoot Root;
    const std::string Path = Root.Path() + "/devices.xml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before load opens it.
    std::ofstream(Path) << Parameters;
    DOMDocument Doc;
    Doc.async = false;
    ASSERT_TRUE(Doc.load(Path)) << Doc.parseError().reason;
    EXPECT_EQ(Doc.parseError().errorCode, 0);
    EXPECT_EQ(Doc.childNodes().length(), 3); // declaration, comment, root
    EXPECT_EQ(Doc.childNodes().item(0).nodeType(), NODE_PROCESSING_INSTRUCTION);
    EXPECT_EQ(Doc.childNodes().item(1).nodeName(), "#comment");

    const XMLDOMNode Root_ = Doc.documentElement();
    ASSERT_TRUE(Root_);
    EXPECT_EQ(Root_.nodeName(), "Devices");
    const XMLDOMNodeList Children = Root_.childNodes();
    ASSERT_EQ(Children.length(), 3) << "whitespace-only text between elements is not kept";
    // An index past the end gives an empty node.
    EXPECT_FALSE(Children.item(3));

    const XMLDOMNode Params = Root_.selectSingleNode("Parameters");
    ASSERT_TRUE(Params);
    EXPECT_EQ(Params.getAttribute("Name").value(), "Card & Co");
    EXPECT_FALSE(Params.getAttribute("name").has_value()) << "names are exact";
    EXPECT_EQ(Params.attributes().length(), 2);
    EXPECT_EQ(Params.attributes().getNamedItem("Type").text(), "ATV");
    EXPECT_FALSE(Params.attributes().getNamedItem("Missing"));

    const XMLDOMNode Device = Children.item(1);
    // Mixed content is split into three children: the text before the b element, the element, and
    // the text after it.
    EXPECT_EQ(Device.childNodes().length(), 3);
    EXPECT_EQ(Device.childNodes().item(0).nodeType(), NODE_TEXT);
    EXPECT_NE(Device.text().find("bold"), std::string::npos);
    EXPECT_EQ(Root_.selectNodes("Device").length(), 2);
    EXPECT_EQ(Root_.selectNodes("Device[@Index='1']").item(0).getAttribute("Index").value(), "1");
    // A malformed query yields an empty list, just like one that matches nothing.
    EXPECT_EQ(Root_.selectNodes("][bad").length(), 0);
    EXPECT_EQ(Device.parentNode(), Root_);
}

TEST(DOMDocument, ReportsWhyALoadFailed)
{
    testing_support::ScopedTestRoot Root;
    // One document serves all the loads, so each result must replace the state left by the one
    // before.
    DOMDocument Doc;
    EXPECT_FALSE(Doc.load(Root.Path() + "/missing.xml"));
    EXPECT_NE(Doc.parseError().errorCode, 0);

    EXPECT_FALSE(Doc.loadXML("<a>\n<b>\n</a>"));
    EXPECT_NE(Doc.parseError().errorCode, 0);
    // The error belongs to the closing tag on the third line, where b is still open, and not to
    // the line where b began.
    EXPECT_EQ(Doc.parseError().line, 3);
    EXPECT_FALSE(Doc.parseError().reason.empty());
    EXPECT_FALSE(Doc.documentElement()) << "a failed load leaves the document empty";

    EXPECT_FALSE(Doc.load("http://example.com/a.xml")) << "only local files";
    EXPECT_FALSE(Doc.loadXML(""));
    // Entities of a document type are not expanded.
    ASSERT_TRUE(Doc.loadXML("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"));
    EXPECT_EQ(Doc.documentElement().text(), "&e;");
}

// Elements may nest 256 deep; a deeper document is refused as damaged, at the element that goes too
// deep, however deep it goes (200 000 levels must neither exhaust the stack nor load).
TEST(DOMDocument, RefusesElementsNestedTooDeep)
{
    const auto Nested = [](int Depth) {
        std::string Text = "<?xml version=\"1.0\"?>\n";
        for (int I = 0; I < Depth; ++I)
            Text += "<a>";
        Text += "x";
        for (int I = 0; I < Depth; ++I)
            Text += "</a>";
        return Text;
    };
    DOMDocument Doc;
    ASSERT_TRUE(Doc.loadXML(Nested(256)));
    EXPECT_EQ(Doc.selectNodes("//a").length(), 256);
    for (const int Depth : {257, 200000})
    {
        EXPECT_FALSE(Doc.loadXML(Nested(Depth))) << Depth;
        EXPECT_NE(Doc.parseError().reason.find("nested deeper than 256"), std::string::npos) << Doc.parseError().reason;
        EXPECT_EQ(Doc.parseError().line, 2);
        // 256 opening tags of three characters fill columns 1 to 768, the next "<" is column 769,
        // and its name starts at 770.
        EXPECT_EQ(Doc.parseError().linepos, 256 * 3 + 2) << "the name of the 257th element";
        EXPECT_FALSE(Doc.documentElement());
    }
}

TEST(DOMDocument, BuildsAndWritesATree)
{
    DOMDocument Doc;
    XMLDOMNode Decl = Doc.node().appendChild(
        Doc.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    EXPECT_EQ(Decl.getAttribute("encoding").value(), "UTF-8");
    XMLDOMNode Root = Doc.createElement("Channels");
    Doc.putref_documentElement(Root);
    XMLDOMNode Channel = Root.appendChild(Doc.createElement("Channel"));
    Channel.setAttribute("Name", "<One> & \"Two\"");
    Channel.appendChild(Doc.createTextNode("body"));
    XMLDOMNode First = Root.insertBefore(Doc.createComment("first"), Channel);
    EXPECT_EQ(Root.firstChild(), First);
    // Root is an ancestor of Channel, so the append gives an empty node, and the text checked next
    // shows the tree unchanged.
    EXPECT_FALSE(Channel.appendChild(Root)) << "a node cannot go below itself";
    // In an attribute value "<", "&" and the double quote are escaped while ">" stays as it is.
    // Line breaks follow the declaration and the root element only.
    EXPECT_EQ(Doc.xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Channels><!--first--><Channel "
                         "Name=\"&lt;One> &amp; &quot;Two&quot;\">body</Channel></Channels>\n");
    XMLDOMNode Removed = Root.removeChild(Channel);
    EXPECT_EQ(Removed.getAttribute("Name").value(), "<One> & \"Two\"") << "a removed node stays usable";
    EXPECT_EQ(Root.childNodes().length(), 1);
    // The trailing space matters: "Channel " matches the removed element with its attribute, but
    // not the root "Channels".
    EXPECT_EQ(Doc.xml().find("Channel "), std::string::npos);

    DOMDocument Again;
    ASSERT_TRUE(Again.loadXML(Doc.xml()));
    EXPECT_EQ(Again.documentElement().nodeName(), "Channels");
}
