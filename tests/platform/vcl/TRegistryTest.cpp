/*
 * Exercises a registry object end to end: values written under an opened key are read back, their
 * types, sizes and error texts checked, and then paths, branch deletion and name listing. Control
 * goes through the fixture's single TRegistry, whose current key is the state that relative names
 * depend on, so the order of OpenKey calls decides what the later calls touch. ErrorOf turns a
 * raised ERegistryException into its text, which lets one comparison check both that a call failed
 * and why. The last test covers index checking in the string list that the name listings fill.
 */
#include "vcl/TRegistry.h"
#include "support/ScopedTestRoot.h"
#include "vcl/ERegistryException.h"
#include "vcl/TStringList.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class TRegistryTest : public ::testing::Test
{
protected:
    // Declared before FRegistry, so the root is in place when the registry object is built and is
    // torn down only after it.
    testing_support::ScopedTestRoot FRoot;
    TRegistry FRegistry;

    // The message of the ERegistryException `action` raises, or "" when it raises none.
    static String ErrorOf(const std::function<void()>& action)
    {
        // Catches ERegistryException alone; another exception type escapes and fails the test
        // instead of passing for a registry error.
        try
        {
            action();
        }
        catch (const ERegistryException& e)
        {
            return e.Message();
        }
        return "";
    }
};
} // namespace

TEST_F(TRegistryTest, ErrorTextsNameTheValue)
{
    ASSERT_TRUE(FRegistry.OpenKey("Software\\Test", true));
    FRegistry.WriteString("Text", "abc");
    FRegistry.WriteString("LongText", "longer than four");
    FRegistry.WriteInteger("Number", 5);
    const BYTE four[4] = {1, 2, 3, 4};
    FRegistry.WriteBinaryData("Four", four, sizeof four);

    // The size is met before the type. "abc" takes 4 bytes with its terminator, which fits an
    // integer, so the type is what gets reported; "longer than four" takes 17, so fetching the
    // data already fails.
    EXPECT_EQ(ErrorOf([&] { FRegistry.ReadInteger("Text"); }), "Invalid data type for 'Text'");
    EXPECT_EQ(ErrorOf([&] { FRegistry.ReadInteger("LongText"); }), "Failed to get data for 'LongText'");
    EXPECT_EQ(ErrorOf([&] { FRegistry.ReadInteger("Missing"); }), "Failed to get data for 'Missing'");
    EXPECT_EQ(ErrorOf([&] { FRegistry.ReadString("Number"); }), "Invalid data type for 'Number'");
    // Four bytes fit into a double's eight but do not fill it, which counts as a wrong type; the
    // 17-byte text again fails earlier, at the fetch.
    EXPECT_EQ(ErrorOf([&] { FRegistry.ReadFloat("Four"); }), "Invalid data type for 'Four'");
    EXPECT_EQ(ErrorOf([&] { FRegistry.ReadFloat("LongText"); }), "Failed to get data for 'LongText'");
    BYTE small[2];
    // A raw read into too small a buffer, 2 bytes for 4, reports the type text, unlike the
    // oversized integer and float reads above.
    EXPECT_EQ(ErrorOf([&] { FRegistry.ReadBinaryData("Four", small, sizeof small); }), "Invalid data type for 'Four'");

    // Reopened for reading only, the key refuses the write with an error and keeps the old value.
    FRegistry.CloseKey();
    ASSERT_TRUE(FRegistry.OpenKeyReadOnly("Software\\Test"));
    EXPECT_EQ(FRegistry.Access(), KEY_READ);
    EXPECT_EQ(ErrorOf([&] { FRegistry.WriteString("Text", "x"); }), "Failed to set data for 'Text'");
    EXPECT_EQ(FRegistry.ReadString("Text"), "abc");
}

TEST_F(TRegistryTest, ValuesReadBackWithTheirTypes)
{
    ASSERT_TRUE(FRegistry.OpenKey("Software\\Test", true));
    FRegistry.WriteString("S", "text");
    FRegistry.WriteExpandString("E", "%HOME%");
    FRegistry.WriteInteger("I", -7);
    FRegistry.WriteBool("B", true);
    FRegistry.WriteFloat("F", 0.1);
    const BYTE block[3] = {0, 1, 2};
    FRegistry.WriteBinaryData("Bin", block, sizeof block);

    EXPECT_EQ(FRegistry.ReadString("S"), "text");
    // The expandable string comes back as written, with the variable left unexpanded.
    EXPECT_EQ(FRegistry.ReadString("E"), "%HOME%");
    // A missing string reads as empty and raises nothing, whereas ReadInteger raises for a missing
    // value.
    EXPECT_EQ(FRegistry.ReadString("Missing"), "");
    EXPECT_EQ(FRegistry.ReadInteger("I"), -7);
    EXPECT_EQ(FRegistry.ReadInteger("B"), 1);
    EXPECT_TRUE(FRegistry.ReadBool("B"));
    // Exact comparison is right here: the double is stored as binary data, not as rounded text.
    EXPECT_EQ(FRegistry.ReadFloat("F"), 0.1);
    BYTE out[8] = {};
    // The result is the number of bytes stored, 3, not the buffer size of 8.
    EXPECT_EQ(FRegistry.ReadBinaryData("Bin", out, sizeof out), 3);
    EXPECT_EQ(out[2], 2);
    EXPECT_EQ(FRegistry.ReadBinaryData("Missing", out, sizeof out), 0);

    const std::pair<const char*, TRegDataType> types[] = {
        {"S", rdString}, {"E", rdExpandString}, {"I", rdInteger}, {"F", rdBinary}, {"Missing", rdUnknown}};
    for (const auto& [name, type] : types)
        EXPECT_EQ(FRegistry.GetDataType(name), type) << name;
    // Four letters plus the terminator; a missing value gives -1, so it can be told from an empty
    // one.
    EXPECT_EQ(FRegistry.GetDataSize("S"), 5);
    EXPECT_EQ(FRegistry.GetDataSize("Missing"), -1);
}

TEST_F(TRegistryTest, PathsAreRelativeToTheCurrentKeyUnlessAbsolute)
{
    ASSERT_TRUE(FRegistry.OpenKey("Software\\NORVANE\\", true));
    EXPECT_EQ(FRegistry.CurrentPath(), "Software\\NORVANE\\");
    ASSERT_TRUE(FRegistry.OpenKey("Hestan", true));
    // The path is joined as text: the trailing separator stays and another is added before the new
    // name, hence the doubled one.
    EXPECT_EQ(FRegistry.CurrentPath(), "Software\\NORVANE\\\\Hestan");
    // Looked up below the current key, where no such name exists; the leading backslash on the
    // next line starts from the root instead.
    EXPECT_FALSE(FRegistry.KeyExists("NORVANE"));
    EXPECT_TRUE(FRegistry.KeyExists("\\Software\\NORVANE"));
    ASSERT_TRUE(FRegistry.OpenKey("\\Software", false));
    EXPECT_EQ(FRegistry.CurrentPath(), "Software");
    EXPECT_TRUE(FRegistry.HasSubKeys());
    // A failed open leaves the previous key current.
    EXPECT_FALSE(FRegistry.OpenKey("Nowhere", false));
    EXPECT_EQ(FRegistry.CurrentPath(), "Software");

    // Changing the root drops the current key, and the path opened under the former root is not
    // found under the new one.
    FRegistry.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(FRegistry.CurrentKey(), nullptr);
    EXPECT_FALSE(FRegistry.KeyExists("Software"));
}

TEST_F(TRegistryTest, DeleteKeyRemovesTheWholeBranch)
{
    for (const char* path : {"Software\\Top\\A\\A1", "Software\\Top\\A\\A2\\Deep", "Software\\Top\\B"})
    {
        // The leading backslash matters: without it the second path would be created below the
        // first.
        ASSERT_TRUE(FRegistry.OpenKey(String("\\") + path, true));
        FRegistry.WriteInteger("v", 1);
    }
    ASSERT_TRUE(FRegistry.OpenKey("\\Software", false));
    EXPECT_TRUE(FRegistry.DeleteKey("Top"));
    EXPECT_FALSE(FRegistry.KeyExists("Top"));
    EXPECT_FALSE(FRegistry.HasSubKeys());
    // Deleting a key that is already gone returns false and does not raise.
    EXPECT_FALSE(FRegistry.DeleteKey("Top"));
}

TEST_F(TRegistryTest, NameListsAreFilledAfresh)
{
    ASSERT_TRUE(FRegistry.OpenKey("Software\\List", true));
    FRegistry.WriteInteger("Zeta", 1);
    FRegistry.WriteInteger("Alpha", 2);
    ASSERT_TRUE(FRegistry.OpenKey("Sub2", true));
    // Absolute, because the previous call made Sub2 the current key.
    ASSERT_TRUE(FRegistry.OpenKey("\\Software\\List\\sub1", true));
    ASSERT_TRUE(FRegistry.OpenKey("\\Software\\List", false));

    TStringList names;
    names.Add("stale");
    FRegistry.GetValueNames(&names);
    ASSERT_EQ(names.Count(), 2);
    // Values come in the order written, not sorted. Keys below come sorted without regard to case:
    // sub1 precedes Sub2 although it was created later and a plain byte comparison would put the
    // capital first.
    EXPECT_EQ(names.Strings(0), "Zeta");
    EXPECT_EQ(names.Strings(1), "Alpha");
    FRegistry.GetKeyNames(&names);
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names.Strings(0), "sub1");
    EXPECT_EQ(names.Strings(1), "Sub2");
    EXPECT_EQ(names.IndexOf("SUB2"), 1);
    // The filling leaves no update open on the list.
    EXPECT_EQ(names.UpdateCount(), 0);
}

TEST(TStringList, BadIndexRaises)
{
    TStringList list;
    list.Add("a");
    list.SetStrings(0, "b");
    EXPECT_EQ(list.Strings(0), "b");
    // With one entry, index 1 is the first one out of range.
    EXPECT_THROW(list.Strings(1), Exception);
    EXPECT_THROW(list.Delete(-1), Exception);
    EXPECT_EQ(list.IndexOf("missing"), -1);
}
