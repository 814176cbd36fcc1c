/*
 * Pins down how QELRegistry stores and reads typed values, lists names and deletes keys. Values go
 * in through the store and are checked through the raw registry calls, or the other way round, so
 * that a matching mistake in a read and a write cannot hide itself. The fixture sets up a test
 * root before the store, and SetRaw, GetRaw and KeyPresent work on the registry without going
 * through the store. A read that finds no value of a fitting type and size is expected to give the
 * caller's default.
 */
#include "core/QELRegistry.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TStringList.h"
#include "win/SystemPaths.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <limits>

namespace
{
// The closing backslash lets tests append a sub-key name directly, as in RegistryProgramKey +
// "Channels\\".
const String RegistryProgramKey = "Software\\NORVANE\\Hestan\\2.00\\";

class QELRegistryTest : public ::testing::Test
{
protected:
    // Must stay declared before FStore: members are built in this order and destroyed in reverse,
    // so the root is in place for the store's whole life.
    testing_support::ScopedTestRoot FRoot;
    QELRegistry FStore{HKEY_CURRENT_USER, RegistryProgramKey};

    // Stores a raw value under the program key, bypassing the store's type rules.
    static void SetRaw(const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        // A failed ASSERT returns from this helper and not from the calling test, which goes on
        // with its next line. The macro also requires the helper to return void.
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, RegistryProgramKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // The raw type and data of a value under the program key.
    static bool GetRaw(const char* name, DWORD& type, std::vector<BYTE>& data)
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, RegistryProgramKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        // Room for 64 bytes; a longer value makes the query fail and the helper return false. On
        // success the call sets size to the bytes stored, and the vector is cut to that length so
        // tests can compare it whole.
        data.resize(64);
        DWORD size = static_cast<DWORD>(data.size());
        const bool ok = RegQueryValueEx(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
        data.resize(size);
        RegCloseKey(key);
        return ok;
    }

    // Opens the key without creating it, so asking does not change the answer.
    static bool KeyPresent(HKEY root, const char* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
};

// Compares doubles by their bits, since == treats -0.0 and 0.0 as equal and a NaN as different
// from itself.
std::uint64_t Bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}
} // namespace

TEST_F(QELRegistryTest, MissingValuesReadAsTheDefaultExactly)
{
    // Once with no key at all, once with the key present but not the value.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(FStore.ReadString("Missing", "default"), "default");
        EXPECT_EQ(FStore.ReadInteger("Missing", -123), -123);
        EXPECT_TRUE(FStore.ReadBool("Missing", true));
        EXPECT_FALSE(FStore.ReadBool("Missing", false));
        EXPECT_EQ(Bits(FStore.ReadFloat("Missing", -0.0)), Bits(-0.0));
        EXPECT_FALSE(FStore.ValueExists("Missing"));
        // Creates the program key, so the second round meets an existing key that lacks the value.
        FStore.WriteInteger("Other", 1);
    }
}

TEST_F(QELRegistryTest, EmptyTextIsNotTheDefault)
{
    FStore.WriteString("RecordPath", "");
    EXPECT_TRUE(FStore.ValueExists("RecordPath"));
    EXPECT_EQ(FStore.ReadString("RecordPath", "default"), "");
}

TEST_F(QELRegistryTest, TypeRulesOfReads)
{
    const DWORD seven = 7;
    SetRaw("Seven", REG_DWORD, &seven, sizeof seven);
    // Nine bytes are the eight characters and their terminating zero. The text must come back with
    // %HOME% unexpanded.
    SetRaw("Expand", REG_EXPAND_SZ, "%HOME%/x", 9);
    EXPECT_TRUE(FStore.ReadBool("Seven", false));
    EXPECT_EQ(FStore.ReadInteger("Seven", 0), 7);
    EXPECT_EQ(FStore.ReadString("Expand", ""), "%HOME%/x");
    // The DWORD is read as a signed number: 0xFFFFFFFE is -2 in 32-bit two's complement.
    const DWORD negative = 0xFFFFFFFE;
    SetRaw("Negative", REG_DWORD, &negative, sizeof negative);
    EXPECT_EQ(FStore.ReadInteger("Negative", 0), -2);

    FStore.WriteBool("Flag", true);
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(GetRaw("Flag", type, data));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, (std::vector<BYTE>{1, 0, 0, 0}));
    FStore.WriteBool("Flag", false);
    EXPECT_FALSE(FStore.ReadBool("Flag", true));
}

TEST_F(QELRegistryTest, FloatsRoundTripBitForBitAsEightLittleEndianBytes)
{
    // Values that a detour through text or a narrower type could alter: the sign of zero, a
    // subnormal number, an infinity, a NaN and the largest double.
    for (double value : {0.1, -0.0, 1e-310, -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max()})
    {
        FStore.WriteFloat("Real", value);
        EXPECT_EQ(Bits(FStore.ReadFloat("Real", 5.0)), Bits(value)) << value;
    }
    FStore.WriteFloat("One", 1.0);
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(GetRaw("One", type, data));
    EXPECT_EQ(type, REG_BINARY);
    // 1.0 has the bits 0x3FF0000000000000, stored with the lowest byte first.
    EXPECT_EQ(data, (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

TEST_F(QELRegistryTest, BinaryValuesRoundTripWholeAndMissingOnesLeaveTheBufferAlone)
{
    // Starts with a marker byte, so a failed read that cleared or resized the buffer would show.
    std::vector<std::uint8_t> bytes{9};
    EXPECT_FALSE(FStore.ReadBinary("ShowData", bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{9}));

    const std::vector<std::uint8_t> written{1, 0, 0xFF, 0x80, 7};
    FStore.WriteBinary("ShowData", written);
    ASSERT_TRUE(FStore.ReadBinary("ShowData", bytes));
    EXPECT_EQ(bytes, written);
    // An empty value still counts as present: the read succeeds and replaces the five bytes left
    // from before with none.
    FStore.WriteBinary("Empty", {});
    ASSERT_TRUE(FStore.ReadBinary("Empty", bytes));
    EXPECT_TRUE(bytes.empty());

    FStore.WriteString("Text", "abc");
    // Text is not handed out as raw bytes; the buffer stays empty from the read before.
    EXPECT_FALSE(FStore.ReadBinary("Text", bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(QELRegistryTest, ValuesOfAnotherTypeReadAsTheDefault)
{
    FStore.WriteString("TimeshiftMaxTime", "1800");
    // These four bytes are 1.0 as a single-precision float. ReadFloat must refuse them rather than
    // widen them, as it takes eight bytes exactly; the sixteen-byte value below tests the other
    // side of that length.
    const BYTE four[4] = {0, 0, 0x80, 0x3F};
    SetRaw("Short", REG_BINARY, four, sizeof four);
    const BYTE sixteen[16] = {};
    SetRaw("Long", REG_BINARY, sixteen, sizeof sixteen);
    // The type is right but a DWORD needs four bytes, so ReadInteger must give the default and not
    // 7.
    const BYTE two[2] = {7, 0};
    SetRaw("HalfDword", REG_DWORD, two, sizeof two);
    FStore.WriteInteger("Number", 3);
    FStore.WriteString("Tiny", "x");

    EXPECT_EQ(FStore.ReadInteger("TimeshiftMaxTime", 1800), 1800);
    EXPECT_EQ(FStore.ReadInteger("Tiny", -5), -5);
    EXPECT_EQ(FStore.ReadInteger("Short", 9), 9);
    EXPECT_EQ(FStore.ReadInteger("HalfDword", 9), 9);
    EXPECT_TRUE(FStore.ReadBool("Short", true));
    EXPECT_FALSE(FStore.ReadBool("Tiny", false));
    EXPECT_EQ(FStore.ReadFloat("Short", 2.5), 2.5);
    EXPECT_EQ(FStore.ReadFloat("Long", 2.5), 2.5);
    EXPECT_EQ(FStore.ReadFloat("Number", 2.5), 2.5);
    EXPECT_EQ(FStore.ReadString("Number", "default"), "default");
    EXPECT_EQ(FStore.ReadString("Short", "default"), "default");
    // The full access mask is back after each of them: a write still lands.
    FStore.WriteString("After", "written");
    EXPECT_EQ(FStore.ReadString("After", ""), "written");
}

TEST_F(QELRegistryTest, WritesCreateTheWholePathAndPersist)
{
    FStore.WriteString("RecordPath", "/home/u/Videos");
    EXPECT_TRUE(KeyPresent(HKEY_CURRENT_USER, "Software\\NORVANE\\Hestan\\2.00"));
    // A second store on the same key must see the value, while the one below on the machine hive
    // must not: the two roots are kept apart.
    QELRegistry other(HKEY_CURRENT_USER, RegistryProgramKey);
    EXPECT_EQ(other.ReadString("RecordPath", ""), "/home/u/Videos");
    QELRegistry machine(HKEY_LOCAL_MACHINE, RegistryProgramKey);
    EXPECT_EQ(machine.ReadString("RecordPath", "none"), "none");
}

TEST_F(QELRegistryTest, UnwritableHiveIgnoresWritesSilently)
{
    // A file where the machine hive's folder should be: the hive cannot be written, even by root.
    const std::filesystem::path folder = std::filesystem::path(SystemPaths::MachineHiveFile()).parent_path();
    // Creates just the levels above the hive's folder, which leaves the folder's own name free for
    // the plain file.
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder) << "x";

    QELRegistry machine(HKEY_LOCAL_MACHINE, RegistryProgramKey);
    EXPECT_NO_THROW(machine.WriteString("AppPath", "/opt"));
    EXPECT_NO_THROW(machine.WriteFloat("Real", 1.0));
    // Getting the default shows that the write was dropped and not merely held in memory.
    EXPECT_EQ(machine.ReadString("AppPath", "default"), "default");
    EXPECT_FALSE(machine.DeleteValue("AppPath"));
    EXPECT_FALSE(machine.DeleteKey("Sub"));
}

TEST_F(QELRegistryTest, NameListsAndSubKeys)
{
    TStringList list;
    // A leftover entry shows that the lists are emptied first, even when there is nothing to read.
    list.Add("stale");
    FStore.ReadNames(&list);
    EXPECT_EQ(list.Count(), 0);
    // ReadNames must leave a missing key missing, whereas ReadSubKeys below creates the whole
    // path. The order matters: after ReadSubKeys this check could no longer hold.
    EXPECT_FALSE(KeyPresent(HKEY_CURRENT_USER, "Software\\NORVANE"));

    list.Add("stale");
    FStore.ReadSubKeys(&list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(KeyPresent(HKEY_CURRENT_USER, "Software\\NORVANE\\Hestan\\2.00"));

    FStore.WriteInteger("FirstStart", 1);
    FStore.WriteString("LastSkin", "Blue");
    QELRegistry sub(HKEY_CURRENT_USER, RegistryProgramKey + "Channels\\");
    sub.WriteInteger("Count", 0);
    FStore.ReadNames(&list);
    // Two names, not three: the Count value belongs to the sub-key and the sub-key itself is not a
    // value.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(0), "FirstStart");
    EXPECT_EQ(list.Strings(1), "LastSkin");
    FStore.ReadSubKeys(&list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Strings(0), "Channels");
    EXPECT_TRUE(FStore.KeyExists("Channels"));
    EXPECT_FALSE(FStore.KeyExists("Nothing"));
}

TEST_F(QELRegistryTest, DeletesReportWhatHappened)
{
    EXPECT_FALSE(FStore.DeleteValue("FirstStart"));
    EXPECT_FALSE(FStore.DeleteKey("Channels"));

    // Each temporary store creates its path by writing a value, so Channels ends up with nested
    // keys as well as a value of its own. DeleteKey has to remove that whole tree in one call.
    for (const String path : {"Channels\\A\\Deep\\", "Channels\\B\\", "Channels\\"})
        QELRegistry(HKEY_CURRENT_USER, RegistryProgramKey + path).WriteInteger("v", 1);
    FStore.WriteInteger("FirstStart", 1);

    EXPECT_TRUE(FStore.DeleteKey("Channels"));
    EXPECT_FALSE(FStore.KeyExists("Channels"));
    EXPECT_FALSE(KeyPresent(HKEY_CURRENT_USER, "Software\\NORVANE\\Hestan\\2.00\\Channels"));
    EXPECT_TRUE(FStore.DeleteValue("FirstStart"));
    EXPECT_FALSE(FStore.ValueExists("FirstStart"));
    // The second delete finds nothing and must say so.
    EXPECT_FALSE(FStore.DeleteValue("FirstStart"));
}
