/*
 * Exercises the XML document class in four ways: a save and reload of typed attributes, the
 * loading of damaged, missing and empty files, edits of the node tree, and lists that must follow
 * changes made elsewhere. The file cases work in a ScopedTestRoot folder and check the raw text as
 * well as the parsed values. Node and list handles are kept across deletes, replacements and the
 * closing of the document, because callers may hold them that long.
 */
#include "FileTestSupport.h"
#include "support/ScopedTestRoot.h"
#include "vcl/DateUtils.h"
#include "vcl/EListError.h"
#include "vcl/EVariantTypeCastError.h"
#include "vcl/EXMLDocError.h"
#include "vcl/TFormatSettings.h"
#include "vcl/TXMLDocument.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace
{

// Decimal commas must not leak into the file.
class CommaSettings
{
public:
    // The member initialiser runs ahead of the body, so FSaved holds the separators as they were
    // before the change.
    CommaSettings() : FSaved(FormatSettings)
    {
        // With these separators a locale-aware conversion of 0.1 gives "0,1", while the test
        // expects Double="0.1" in the file.
        FormatSettings.DecimalSeparator = ',';
        FormatSettings.ThousandSeparator = '.';
    }
    // Runs on every way out of the test, a failed ASSERT included, so later tests in the same
    // process see the old separators again.
    ~CommaSettings() { FormatSettings = FSaved; }

private:
    TFormatSettings FSaved;
};
} // namespace

TEST(XMLDocument, RoundTripsAttributesOfEveryVariantType)
{
    testing_support::ScopedTestRoot Root;
    CommaSettings Comma;
    const String Path = Root.Path() + "/channels.xml";
    // The 123 milliseconds make sure that the fraction of a second is written and read too.
    const TDateTime When = EncodeDateTime(2024, 3, 5, 14, 7, 9, 123);
    {
        // This document is gone at the end of the block, so what is checked afterwards can only
        // come from the file.
        TXMLDocument Doc(nullptr);
        Doc.SetActive(true);
        Doc.SetVersion("1.0");
        Doc.SetEncoding("UTF-8");
        Doc.SetOptions(Doc.Options() << doNodeAutoIndent);
        _di_IXMLNode Channel = Doc.AddChild("Channels")->AddChild("Channel");
        Channel->Attributes("Int") = -42;
        // Beyond the 32-bit range (2147483647 at most), so a detour through int would change the
        // value.
        Channel->Attributes("Int64") = static_cast<std::int64_t>(9000000000LL);
        Channel->Attributes("Double") = 0.1;
        Channel->Attributes("True") = true;
        Channel->Attributes("False") = false;
        // A letter outside ASCII, an ampersand and an angle bracket come back intact only if
        // encoding and escaping both work.
        Channel->Attributes("Text") = String("Ä & <b>");
        Channel->Attributes("Date") = When;
        Channel->Attributes("Gone") = 1;
        // Null removes an attribute that is already set. Eight names are used above, yet the
        // reloaded node counts 7.
        Channel->Attributes("Gone") = Variant::Null();
        Channel->SetText("body");
        Doc.SaveToFile(Path);
    }
    const String Text = ReadAll(Path);
    // A search backwards from position 0 can match only at the very start, so this compares a
    // prefix, including the indent of two spaces.
    EXPECT_EQ(Text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Channels>\n  <Channel ", 0), 0u) << Text;
    EXPECT_NE(Text.find("Double=\"0.1\""), String::npos) << Text;
    EXPECT_NE(Text.find("True=\"True\""), String::npos);
    EXPECT_NE(Text.find("Date=\"2024-03-05T14:07:09.123\""), String::npos);
    EXPECT_EQ(Text.find("Gone"), String::npos);

    TXMLDocument Doc(nullptr);
    Doc.LoadFromFile(Path);
    EXPECT_TRUE(Doc.Active());
    EXPECT_EQ(Doc.Version(), "1.0");
    _di_IXMLNode Channel = Doc.DocumentElement()->ChildNodes()->Nodes("Channel");
    EXPECT_EQ(static_cast<int>(Channel->Attributes("Int")), -42);
    EXPECT_EQ(static_cast<std::int64_t>(Channel->Attributes("Int64")), 9000000000LL);
    EXPECT_DOUBLE_EQ(static_cast<double>(Channel->Attributes("Double")), 0.1);
    EXPECT_TRUE(static_cast<bool>(Channel->Attributes("True")));
    EXPECT_FALSE(static_cast<bool>(Channel->Attributes("False")));
    EXPECT_EQ(static_cast<String>(Channel->Attributes("Text")), "Ä & <b>");
    // The unit is a day: 1e-9 is about 0.09 milliseconds, so losing even one millisecond (about
    // 1.2e-8) would fail.
    EXPECT_NEAR(static_cast<TDateTime>(Channel->Attributes("Date")).Val, When.Val, 1e-9);
    EXPECT_TRUE(VarIsNull(Channel->GetAttribute("Gone")));
    EXPECT_FALSE(Channel->HasAttribute("Gone"));
    EXPECT_EQ(Channel->AttributeNodes()->Count(), 7);
    EXPECT_EQ(Channel->Text(), "body");
    EXPECT_THROW(static_cast<int>(Channel->Attributes("Text")), EVariantTypeCastError);
    EXPECT_THROW(static_cast<int>(Channel->Attributes("Gone")), EVariantTypeCastError);
}

TEST(XMLDocument, DamagedFileRaisesAndIsLeftUntouched)
{
    testing_support::ScopedTestRoot Root;
    const String Path = Root.Path() + "/settings.xml";
    const String Damaged = "<?xml version=\"1.0\"?>\n<Settings>\n  <Item Name=\"a\">\n</Settings>\n";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before its time is taken.
    std::ofstream(Path) << Damaged;
    struct stat Before
    {};
    stat(Path.c_str(), &Before);

    TXMLDocument Doc(nullptr);
    // Gives the document content that the failed load has to leave in place.
    Doc.LoadFromXML("<Old/>");
    try
    {
        Doc.LoadFromFile(Path);
        FAIL() << "no exception";
    }
    catch (const EXMLDocError& E)
    {
        EXPECT_NE(E.Message().find(Path), String::npos) << E.Message();
        EXPECT_NE(E.Message().find("line 4"), String::npos) << E.Message();
    }
    EXPECT_EQ(Doc.DocumentElement()->NodeName(), "Old") << "the document is kept as it was";
    EXPECT_EQ(ReadAll(Path), Damaged);
    struct stat After
    {};
    stat(Path.c_str(), &After);
    EXPECT_EQ(After.st_mtim.tv_sec, Before.st_mtim.tv_sec);
    EXPECT_EQ(After.st_mtim.tv_nsec, Before.st_mtim.tv_nsec);
    // Still one file: the failed load left no copy or temporary file beside the damaged one.
    EXPECT_EQ(FilesIn(Root.Path()), 1);

    EXPECT_THROW(Doc.LoadFromFile(Root.Path() + "/missing.xml"), EXMLDocError);
    std::ofstream(Root.Path() + "/empty.xml").close();
    EXPECT_THROW(Doc.LoadFromFile(Root.Path() + "/empty.xml"), EXMLDocError);
}

TEST(XMLDocument, ChildNodesFindCreateDeleteAndInactiveUse)
{
    TXMLDocument Doc(nullptr);
    EXPECT_THROW(Doc.DocumentElement(), EXMLDocError);
    // The children get the indexes A 0, B 1, comment 2 and A 3. The name A occurs twice, so
    // lookups by name show that the first match wins.
    Doc.SetXML("<Root><A/><B>text</B><!--c--><A x='1'/></Root>");
    Doc.SetActive(true);
    _di_IXMLNode Root = Doc.DocumentElement();
    _di_IXMLNodeList Children = Root->ChildNodes();
    EXPECT_EQ(Children->Count(), 4);
    EXPECT_EQ(Children->Nodes(3)->NodeType(), ntElement);
    EXPECT_EQ(Children->Nodes(2)->NodeType(), ntComment);
    EXPECT_EQ(Children->IndexOf("B"), 1);
    EXPECT_EQ(Children->FindNode("A"), Children->Nodes(0)) << "one node object per node";
    // FindNode only looks: it returns null and adds nothing, while Nodes("Z") below raises the
    // count from 4 to 5.
    EXPECT_EQ(Children->FindNode("Z"), nullptr);
    EXPECT_EQ(static_cast<String>(Children->Nodes("B")->NodeValue()), "text");
    EXPECT_TRUE(VarIsNull(Children->Nodes(0)->NodeValue()));
    EXPECT_THROW(Root->Text(), EXMLDocError);
    // An index out of range raises a list error. Only a lookup by name can create a node.
    EXPECT_THROW(Children->Nodes(9), EListError);

    // With doNodeAutoCreate (the default) a missing node is made; without it, looking it up raises.
    _di_IXMLNode Made = Children->Nodes("Z");
    EXPECT_EQ(Children->Count(), 5);
    EXPECT_EQ(Made->ParentNode(), Root);
    // Replaces the whole option set, which switches automatic creation off.
    Doc.SetOptions(TXMLDocOptions{doAttrNull});
    EXPECT_THROW(Children->Nodes("Y"), EXMLDocError);

    _di_IXMLNode First = Children->First();
    // Deletes the first A and returns the index it had. The second A stays, so the count goes from
    // 5 to 4.
    EXPECT_EQ(Children->Delete("A"), 0);
    EXPECT_EQ(Children->Count(), 4);
    EXPECT_EQ(First->NodeName(), "A") << "a deleted node stays usable";
    Children->Insert(0, First);
    EXPECT_EQ(Children->IndexOf(First), 0);
    EXPECT_EQ(Root->AddChild("Second", 1)->PreviousSibling(), First);
    Children->Clear();
    EXPECT_FALSE(Root->HasChildNodes());
    // Clearing the children leaves the root element itself in place, and a document takes only one
    // root.
    EXPECT_THROW(Doc.AddChild("Another"), EXMLDocError);

    // Handles to removed attributes and replaced text stay safe to use.
    _di_IXMLNode Item = Root->AddChild("Item");
    Item->SetAttribute("a", 1);
    Item->SetText("old");
    _di_IXMLNode Attr = Item->AttributeNodes()->Nodes(0);
    _di_IXMLNode OldText = Item->ChildNodes()->First();
    Item->AttributeNodes()->Delete(0);
    Item->SetText("new");
    // Fifty new attributes give the memory of the removed one plenty of chances to be reused,
    // which a stale handle would reveal.
    for (int I = 0; I < 50; ++I)
        Item->SetAttribute("b" + std::to_string(I), I);
    EXPECT_EQ(Attr->NodeName(), "a");
    EXPECT_EQ(static_cast<String>(Attr->NodeValue()), "");
    EXPECT_EQ(static_cast<String>(OldText->NodeValue()), "old");
    EXPECT_EQ(Item->Text(), "new");
    Root->ChildNodes()->Clear();

    // The new element belongs to no parent until SetDocumentElement makes it the root in place of
    // the old one.
    _di_IXMLNode NewRoot = Doc.CreateElement("NewRoot");
    Doc.SetDocumentElement(NewRoot);
    EXPECT_EQ(Doc.XML(), "<NewRoot/>\n");
    Doc.SetActive(false);
    EXPECT_EQ(Root->NodeName(), "Root") << "nodes outlive their document";
    EXPECT_THROW(Doc.ChildNodes(), EXMLDocError);
}

// A list of children or attributes taken once follows every change of the tree made elsewhere,
// and walking a long one by index stays in proportion to its length.
TEST(XMLDocument, ListsTakenBeforeFollowChangesMadeElsewhere)
{
    TXMLDocument Doc(nullptr);
    Doc.SetXML("<Root><A/><B/></Root>");
    Doc.SetActive(true);
    _di_IXMLNode Root = Doc.DocumentElement();
    _di_IXMLNodeList Children = Root->ChildNodes();
    _di_IXMLNode Item = Children->Nodes(0);
    _di_IXMLNodeList Attributes = Item->AttributeNodes();
    ASSERT_EQ(Children->Count(), 2);
    ASSERT_EQ(Attributes->Count(), 0);

    Root->AddChild("C");
    EXPECT_EQ(Children->Count(), 3);
    EXPECT_EQ(Children->Nodes(2)->NodeName(), "C");
    // Goes through a newly fetched list, so the list taken earlier has to notice that B moved to
    // index 0.
    Root->ChildNodes()->Delete(0);
    EXPECT_EQ(Children->Nodes(0)->NodeName(), "B");
    // Item is the A element just removed from the tree; its attribute list must keep up all the
    // same.
    Item->SetAttribute("x", 1);
    Item->SetAttribute("y", 2);
    // Setting x again replaces its value, so the count is 2 and not 3.
    Item->SetAttribute("x", 3);
    EXPECT_EQ(Attributes->Count(), 2);
    Item->SetAttribute("x", Variant::Null());
    ASSERT_EQ(Attributes->Count(), 1);
    EXPECT_EQ(Attributes->Nodes(0)->NodeName(), "y");
    _di_IXMLNode B = Children->Nodes(0);
    _di_IXMLNodeList Text = B->ChildNodes();
    B->SetText("words");
    ASSERT_EQ(Text->Count(), 1);
    EXPECT_EQ(Text->Nodes(0)->NodeType(), ntText);

    // If every lookup by index walked from the first child, the loop below would take about five
    // billion steps.
    for (int I = 0; I < 100000; ++I)
        Root->AddChild("N");
    int Named = 0;
    for (int I = 0; I < Children->Count(); ++I)
        Named += Children->Nodes(I)->NodeName() == "N";
    EXPECT_EQ(Named, 100000);
}
