// The XML wrapper over the COM form of the document object model: files that do not load, the
// wrapper used again, children of every node type, the two attribute getters on an absent
// attribute, and assignment of a wrapper to itself.

#include "CatalogueTestSupport.h"
#include "catalogue/XMLDocumentWrapper.h"
#include "xml/XMLDOMInterfaces.h"

#include <fstream>

using catalogue_tests::ComScope;
using catalogue_tests::TempFolder;

namespace
{
void WriteText(const std::string& Path, const std::string& Text)
{
    std::ofstream(Path, std::ios::binary) << Text;
}

TEST(XmlWrapper, FilesThatDoNotLoadLeaveTheWrapperUsable)
{
    ComScope Com;
    TempFolder Folder;
    WriteText(Folder.File("empty.xml"), "");
    WriteText(Folder.File("broken.xml"), "<items><items a=\"1\"></items>");
    WriteText(Folder.File("good.xml"), "<anything version=\"3\"><x/></anything>");
    XML::XMLDocumentWrapper Document;
    ASSERT_FALSE(Document.Empty());
    for (const char* Name : {"missing.xml", "empty.xml", "broken.xml"})
        EXPECT_FALSE(Document.LoadFile(Folder.File(Name))) << Name;
    ASSERT_TRUE(Document.LoadFile(Folder.File("good.xml")));
    EXPECT_EQ(Document.DocumentElement().ChildCount(), 1) << "the root whatever its name";
}

TEST(XmlWrapper, ChildrenAndAttributes)
{
    ComScope Com;
    TempFolder Folder;
    WriteText(Folder.File("p.xml"), "<r><a time=\"1 2\"/><!-- note --><b/></r>");
    XML::XMLDocumentWrapper Document;
    ASSERT_TRUE(Document.LoadFile(Folder.File("p.xml")));
    const XML::XMLNodeWrapper Root = Document.DocumentElement();
    ASSERT_EQ(Root.ChildCount(), 3) << "the comment counts";
    EXPECT_TRUE(Root.Child(3).Empty());

    BSTR Time = com::StringToBstr("time"), Angle = com::StringToBstr("angle");
    VARIANT Value;
    VariantInit(&Value);
    ASSERT_TRUE(Root.Child(0).GetAttribute(Time, Value));
    ASSERT_EQ(Value.vt, VT_BSTR);
    EXPECT_EQ(com::BstrToString(Value.bstrVal), "1 2");
    VariantClear(&Value);
    // Absent: GetAttribute answers true with a null value, GetAttributeText false with the default.
    EXPECT_TRUE(Root.Child(0).GetAttribute(Angle, Value));
    EXPECT_EQ(Value.vt, VT_NULL);
    BSTR Text = nullptr;
    EXPECT_FALSE(Root.Child(0).GetAttributeText(Angle, Text, "none"));
    EXPECT_EQ(com::BstrToString(Text), "none");
    EXPECT_TRUE(Root.Child(0).GetAttributeText(Time, Text, "none"));
    EXPECT_EQ(com::BstrToString(Text), "1 2");
    // A comment is no element: GetAttribute refuses and leaves the value alone.
    Value.vt = VT_I4;
    Value.lVal = 7;
    EXPECT_FALSE(Root.Child(1).GetAttribute(Time, Value));
    EXPECT_EQ(Value.vt, VT_I4);
    EXPECT_FALSE(XML::XMLNodeWrapper().GetAttribute(Time, Value));
    EXPECT_EQ(XML::XMLNodeWrapper().ChildCount(), 0);
    SysFreeString(Text);
    SysFreeString(Time);
    SysFreeString(Angle);
}

TEST(XmlWrapper, SelfAssignmentKeepsTheReference)
{
    ComScope Com;
    TempFolder Folder;
    WriteText(Folder.File("p.xml"), "<r><a/></r>");
    XML::XMLDocumentWrapper Document;
    ASSERT_TRUE(Document.LoadFile(Folder.File("p.xml")));
    XML::XMLNodeWrapper Root = Document.DocumentElement();
    IXMLDOMNode* Node = Root.Node();
    Node->AddRef();
    const ULONG Before = Node->Release();
    XML::XMLNodeWrapper& Same = Root;
    Root = Same;
    Node->AddRef();
    EXPECT_EQ(Node->Release(), Before);
    EXPECT_EQ(Root.ChildCount(), 1);
}

TEST(XmlWrapper, WithoutComTheWrapperIsEmpty)
{
    XML::XMLDocumentWrapper Document;
    EXPECT_TRUE(Document.Empty());
    EXPECT_FALSE(Document.LoadFile("/nonexistent.xml"));
    EXPECT_TRUE(Document.DocumentElement().Empty());
}
} // namespace
