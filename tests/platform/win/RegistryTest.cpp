/*
 * Checks the registry calls on hives kept as text files, and the parser and writer of that text on
 * their own. Tests that touch hive files first make a ScopedTestRoot, and SystemPaths then tells
 * where the hives lie. Bodies declared with QEL_CHILD_MAIN run in child processes on the same
 * hives and answer by exit code, which lets the tests check sharing between processes. Results are
 * compared through the calls, through the file's exact text and through the problem texts the
 * registry keeps.
 */
#include "win/Registry.h"
#include "support/ChildProcess.h"
#include "support/ScopedTestRoot.h"
#include "win/HiveFormat.h"
#include "win/SystemPaths.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Data is the raw bytes handed to RegSetValueEx, with terminating zeros only where a sample spells
// them out, so a missing or an extra zero counts as a difference.
struct TypedValue
{
    const char* Name;
    DWORD Type;
    std::vector<BYTE> Data;
};

// The bytes of a literal without the zero the compiler adds; embedded zeros are kept.
template <std::size_t N>
std::vector<BYTE> Bytes(const char (&text)[N])
{
    // N counts the compiler's zero: "abc" has N = 4 and gives 3 bytes, "\0" has N = 2 and gives a
    // single zero byte.
    return {text, text + N - 1};
}

// One value of every type, and data that does not fit a type's short form.
const std::vector<TypedValue>& SampleValues()
{
    // Names must differ by more than case, or one sample would overwrite another, and data must
    // fit the 64 bytes that CountSampleMismatches offers. The odd entries matter most: a REG_DWORD
    // of two bytes must come back as two bytes, and a string without its zero must not gain one.
    static const std::vector<TypedValue> values{
        {"", REG_SZ, Bytes("default\0")},
        {"Text", REG_SZ, Bytes("caf\xC3\xA9 \"quoted\" back\\slash\n\ttab\x01\0")},
        {"EmptyText", REG_SZ, Bytes("\0")},
        {"NoTerminator", REG_SZ, Bytes("abc")},
        {"InnerZero", REG_SZ, Bytes("a\0b\0")},
        {"Expand", REG_EXPAND_SZ, Bytes("%HOME%/x\0")},
        {"Binary", REG_BINARY, {0x00, 0xFF, 0x10, 0x00, 0x7F}},
        {"EmptyBinary", REG_BINARY, {}},
        {"Dword", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"ShortDword", REG_DWORD, {0x01, 0x02}},
        {"Qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 0x80}},
        {"Multi", REG_MULTI_SZ, Bytes("one\0two, \"three\"\0\0")},
        {"EmptyMulti", REG_MULTI_SZ, Bytes("\0")},
        {"MultiOfEmpty", REG_MULTI_SZ, Bytes("\0\0")},
        {"None", REG_NONE, {9, 8}},
        {"BigEndian", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}},
        {"Weird \"name\"\\with=signs", REG_SZ, Bytes("x\0")},
    };
    return values;
}

// The percent sign is the escape character of a hive's key headers, written there as %25, so the
// key's name is put to the test as well as its values.
constexpr const char* SampleKey = "Software\\Round\\Trip %1";

// Returns void because a failing ASSERT leaves the function with a plain return. The child body of
// the same name asks HasFatalFailure to learn of it.
void WriteSamples()
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, SampleKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    for (const auto& v : SampleValues())
        ASSERT_EQ(RegSetValueEx(key, v.Name, 0, v.Type, v.Data.data(), static_cast<DWORD>(v.Data.size())),
                  ERROR_SUCCESS)
            << v.Name;
    RegCloseKey(key);
}

// Number of sample values that do not read back exactly.
int CountSampleMismatches()
{
    HKEY key = nullptr;
    // A key that cannot be opened gives -1, so a caller that compares with 0 sees a failure and
    // not a perfect match.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, SampleKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return -1;
    int mismatches = 0;
    for (const auto& v : SampleValues())
    {
        DWORD type = 0;
        std::vector<BYTE> data(64);
        // Goes in as the room in the buffer and comes back as the number of bytes stored; data
        // beyond 64 bytes would fail the query and count as a mismatch.
        DWORD size = static_cast<DWORD>(data.size());
        if (RegQueryValueEx(key, v.Name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        {
            ++mismatches;
            continue;
        }
        // Cut to the size returned, so that the comparison covers the length too and not just the
        // leading bytes.
        data.resize(size);
        if (type != v.Type || data != v.Data)
            ++mismatches;
    }
    RegCloseKey(key);
    return mismatches;
}

// A file that cannot be opened reads as empty text, so a comparison with expected content fails
// without a separate check.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the parent folders first, since a fresh root need not have the hive's folder yet, and
// replaces what the file held.
void WriteFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Opens the key if it is there already; disposition, when asked for, tells which of the two
// happened.
LSTATUS CreateKey(HKEY root, const char* path, HKEY* key, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr)
{
    return RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, key, disposition);
}

LSTATUS SetDword(HKEY key, const char* name, DWORD value)
{
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// Looks beside the hive for names that start with the hive's own name and ".damaged-". Calling
// rfind with position 0 tests the start alone; whatever follows the prefix is left open.
std::vector<std::string> DamagedCopies(const std::string& hive)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(fs::path(hive).parent_path()))
        if (entry.path().filename().string().rfind(fs::path(hive).filename().string() + ".damaged-", 0) == 0)
            found.push_back(entry.path().string());
    return found;
}
} // namespace

// Mismatches and the -1 for a missing key both become exit code 1.
QEL_CHILD_MAIN(ReadSamples)
{
    return CountSampleMismatches() == 0 ? 0 : 1;
}

// An assertion that fails in a child does not reach the parent's test result, so it is turned into
// an exit code.
QEL_CHILD_MAIN(WriteSamples)
{
    WriteSamples();
    return ::testing::Test::HasFatalFailure() ? 1 : 0;
}

// Writes args[1] values named "<args[0]>-<n>" into one shared key.
QEL_CHILD_MAIN(WriteMany)
{
    const std::string prefix = args.at(0);
    const int count = std::stoi(args.at(1));
    // The key is opened and closed anew for each value, so two such children interleave and each
    // write has to keep what the other one stored meanwhile. Exit codes 2 and 3 tell a failed
    // create from a failed set.
    for (int i = 0; i < count; ++i)
    {
        HKEY key = nullptr;
        if (CreateKey(HKEY_CURRENT_USER, "Software\\Shared", &key) != ERROR_SUCCESS)
            return 2;
        const LSTATUS status = SetDword(key, (prefix + "-" + std::to_string(i)).c_str(), static_cast<DWORD>(i));
        RegCloseKey(key);
        if (status != ERROR_SUCCESS)
            return 3;
    }
    return 0;
}

// Run as a child so that a handle open in the parent meets a deletion its own process did not
// make.
QEL_CHILD_MAIN(DeleteSharedKey)
{
    return RegDeleteTree(HKEY_CURRENT_USER, "Software\\Shared") == ERROR_SUCCESS ? 0 : 1;
}

TEST(Registry, EveryValueTypeRoundTripsThroughAnotherProcess)
{
    testing_support::ScopedTestRoot root;
    // Reading back in the process that wrote would not prove that the data reached the file, so
    // each direction has a different process on the other end.
    WriteSamples();
    EXPECT_EQ(testing_support::RunChild("ReadSamples"), 0);

    // A second root, so the samples counted below come from the child and not from the write
    // above.
    testing_support::ScopedTestRoot other;
    ASSERT_EQ(testing_support::RunChild("WriteSamples"), 0);
    EXPECT_EQ(CountSampleMismatches(), 0);
}

TEST(Registry, TwoProcessesWritingAtOnceLoseNothing)
{
    testing_support::ScopedTestRoot root;
    constexpr int count = 60;
    // Both children are started before either is waited for, so that their writes can overlap.
    const pid_t a = testing_support::SpawnChild("WriteMany", {"a", std::to_string(count)});
    const pid_t b = testing_support::SpawnChild("WriteMany", {"b", std::to_string(count)});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(testing_support::WaitChild(a), 0);
    EXPECT_EQ(testing_support::WaitChild(b), 0);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                              nullptr, nullptr),
              ERROR_SUCCESS);
    // The prefixes keep the names apart, a-0 to a-59 and b-0 to b-59, so 120 values must be there;
    // an update lost by either writer lowers the count.
    EXPECT_EQ(values, 2u * count);
    for (const char* prefix : {"a", "b"})
        for (int i = 0; i < count; ++i)
        {
            DWORD data = 0;
            DWORD size = sizeof data;
            const std::string name = std::string(prefix) + "-" + std::to_string(i);
            ASSERT_EQ(RegQueryValueEx(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size),
                      ERROR_SUCCESS)
                << name;
            EXPECT_EQ(data, static_cast<DWORD>(i));
        }
    RegCloseKey(key);
}

TEST(Registry, OpenHandleSeesAnotherProcessChangesAndDeletion)
{
    testing_support::ScopedTestRoot root;
    HKEY key = nullptr;
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\Shared", &key), ERROR_SUCCESS);
    // The handle was opened before the child wrote, and must show the new value without being
    // opened again.
    ASSERT_EQ(testing_support::RunChild("WriteMany", {"c", "1"}), 0);
    DWORD size = 0;
    // With no data buffer the query only reports the size, which is four bytes for a DWORD.
    EXPECT_EQ(RegQueryValueEx(key, "c-0", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);

    ASSERT_EQ(testing_support::RunChild("DeleteSharedKey"), 0);
    // The handle outlives its key: reads and writes report the deletion, yet it must still be
    // closed, and closing it a second time finds no handle.
    EXPECT_EQ(RegQueryValueEx(key, "c-0", nullptr, nullptr, nullptr, &size), static_cast<LSTATUS>(ERROR_KEY_DELETED));
    EXPECT_EQ(SetDword(key, "x", 1), static_cast<LSTATUS>(ERROR_KEY_DELETED));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), static_cast<LSTATUS>(ERROR_INVALID_HANDLE));
}

TEST(Registry, DamagedHiveIsReportedAndKeptAside)
{
    testing_support::ScopedTestRoot root;
    const std::string hive = SystemPaths::UserHiveFile();
    const std::string damaged = "QEL-REGISTRY-HIVE 1\n[Software]\n\"Good\"=dword:1\n\"Bad\"=dword:banana\n";
    WriteFile(hive, damaged);

    ::testing::internal::CaptureStderr();
    HKEY key = nullptr;
    // The first open meets the damage and moves the file aside; the second one finds an empty
    // hive, so the key is merely missing.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key),
              static_cast<LSTATUS>(ERROR_REGISTRY_CORRUPT));
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key),
              static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    const std::string report = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(report.find(hive), std::string::npos) << report;
    EXPECT_NE(report.find("line 4"), std::string::npos) << report;
    const auto copies = DamagedCopies(hive);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), damaged);
    EXPECT_NE(report.find(copies[0]), std::string::npos) << report;
    // The only newline is the last character, so two opens gave one line of report.
    EXPECT_EQ(report.find('\n'), report.size() - 1) << "reported once: " << report;
    // Kept for the program to tell, in words that name the hive, the damage and the copy.
    const std::string told = registry::HiveSetAside(HKEY_CURRENT_USER);
    // The text up to the line number and the text after the closing bracket are fixed; the
    // parser's own words in between are left open.
    EXPECT_EQ(told.rfind("File \"" + hive + "\" was damaged (line 4: ", 0), 0u) << told;
    EXPECT_EQ(told.substr(told.find("). It was moved to ")), "). It was moved to \"" + copies[0] + "\"") << told;
    EXPECT_EQ(registry::HiveReadProblem(HKEY_CURRENT_USER), "");

    // The hive starts empty and takes writes again.
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software", &key), ERROR_SUCCESS);
    // Writing the same name again must go to the new hive and leave the copy as it was, which the
    // last check confirms.
    EXPECT_EQ(SetDword(key, "Good", 2), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(ReadFile(copies[0]), damaged);
}

TEST(Registry, HivesThatAreNotHivesAreDamaged)
{
    // Each text breaks one rule: no header, an unknown version, a value before any key, an empty
    // name in a path, an escaped backslash inside a name, an open quote, a number past 32 bits
    // (4294967296 is 2 to the 32nd), a digit that is not hexadecimal, and a line of no known form.
    for (const std::string text :
         {"[Software]\n", "QEL-REGISTRY-HIVE 9\n", "QEL-REGISTRY-HIVE 1\n\"v\"=sz:\"x\"\n",
          "QEL-REGISTRY-HIVE 1\n[a\\\\b]\n", "QEL-REGISTRY-HIVE 1\n[a%5Cb]\n",
          "QEL-REGISTRY-HIVE 1\n[a]\n\"v\"=sz:\"open\n", "QEL-REGISTRY-HIVE 1\n[a]\n\"v\"=dword:4294967296\n",
          "QEL-REGISTRY-HIVE 1\n[a]\n\"v\"=binary:0g\n", "QEL-REGISTRY-HIVE 1\n[a]\ngarbage\n"})
    {
        registry::RegistryKey root;
        int line = 0;
        std::string reason;
        EXPECT_FALSE(registry::HiveFormat::Parse(text, root, line, reason)) << text;
        // Lines count from 1, so a 0 left from before the call would mean that no place was given.
        EXPECT_GT(line, 0) << text;
        EXPECT_FALSE(reason.empty()) << text;
    }
}

namespace
{
// A key path of `depth` names of `length` characters each, joined by backslashes.
std::string DeepPath(std::size_t depth, std::size_t length)
{
    // DeepPath(3, 2) gives kk\kk\kk. The separator goes before each name but the first, because an
    // empty name would itself be damage.
    std::string path;
    for (std::size_t i = 0; i < depth; ++i)
        path += (i ? "\\" : "") + std::string(length, 'k');
    return path;
}
} // namespace

TEST(Registry, HivesBeyondTheRegistryBoundsAreDamaged)
{
    const std::string head = "QEL-REGISTRY-HIVE 1\n";
    // Two hexadecimal digits make a byte, so this text is exactly the largest data allowed, and
    // the "00" added in a case below goes one byte over.
    const std::string hexMiB(2 * registry::MaxValueDataSize, 'a');
    struct Case
    {
        std::string Text;
        bool Parses;
    };
    // Most bounds are tried at the limit and one past it: names of 255 characters, 512 levels,
    // value names of 16383 characters, and the data size. The string case has as many characters
    // as the limit has bytes and still fails, because its terminating zero is stored as well.
    const Case cases[] = {
        {head + "[" + DeepPath(1, 255) + "]\n", true},
        {head + "[" + DeepPath(1, 256) + "]\n", false},
        {head + "[" + DeepPath(512, 1) + "]\n", true},
        {head + "[" + DeepPath(513, 1) + "]\n", false},
        {head + "[" + DeepPath(100000, 1) + "]\n", false},
        {head + "[a]\n\"" + std::string(16383, 'v') + "\"=dword:1\n", true},
        {head + "[a]\n\"" + std::string(16384, 'v') + "\"=dword:1\n", false},
        {head + "[a]\n\"v\"=binary:" + hexMiB + "\n", true},
        {head + "[a]\n\"v\"=binary:" + hexMiB + "00\n", false},
        {head + "[a]\n\"v\"=sz:\"" + std::string(registry::MaxValueDataSize, 'x') + "\"\n", false},
    };
    for (const Case& c : cases)
    {
        registry::RegistryKey root;
        int line = 0;
        std::string reason;
        // The message gives the size and not the text, since some of the cases run to megabytes.
        EXPECT_EQ(registry::HiveFormat::Parse(c.Text, root, line, reason), c.Parses)
            << c.Text.size() << " bytes: " << reason;
    }
}

TEST(Registry, DeepKeysAreBoundedAndWrittenWithoutRecursionInLinearSpace)
{
    testing_support::ScopedTestRoot root;
    // One header line 100 000 keys deep: the hive is damaged, moved aside and starts empty.
    const std::string hive = SystemPaths::UserHiveFile();
    WriteFile(hive, "QEL-REGISTRY-HIVE 1\n[" + DeepPath(100000, 1) + "]\n");
    ::testing::internal::CaptureStderr();
    HKEY key = nullptr;
    // The key asked for is only the first level; damage anywhere in the hive fails the open all
    // the same.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "k", 0, KEY_READ, &key), static_cast<LSTATUS>(ERROR_REGISTRY_CORRUPT));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("deeper than 512"), std::string::npos);
    EXPECT_EQ(DamagedCopies(hive).size(), 1u);

    // The deepest key the registry allows, with the longest names, is written and read back; the
    // hive holds one header line for it, not one for every key on its path.
    const std::string deepest = DeepPath(registry::MaxKeyDepth, registry::MaxKeyNameLength);
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, deepest.c_str(), &key), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(key, "v", 7), ERROR_SUCCESS);
    // Each bound is passed by exactly one: a level below the deepest key, a value name one
    // character longer, data one byte larger. The calls refuse what the parser would later reject,
    // so the registry does not write a hive it cannot read.
    HKEY deeper = nullptr;
    EXPECT_EQ(CreateKey(key, "one-more", &deeper), static_cast<LSTATUS>(ERROR_INVALID_PARAMETER));
    const std::string longName(registry::MaxValueNameLength + 1, 'n');
    EXPECT_EQ(SetDword(key, longName.c_str(), 1), static_cast<LSTATUS>(ERROR_INVALID_PARAMETER));
    const std::vector<BYTE> big(registry::MaxValueDataSize + 1);
    EXPECT_EQ(RegSetValueEx(key, "big", 0, REG_BINARY, big.data(), static_cast<DWORD>(big.size())),
              static_cast<LSTATUS>(ERROR_INVALID_PARAMETER));
    RegCloseKey(key);
    // Twice the path leaves room for one header line and the value. A header for each key on the
    // way would add up to more than 33 million characters.
    EXPECT_LT(fs::file_size(hive), 2 * deepest.size());
    registry::RegistryKey read;
    int line = 0;
    std::string reason;
    // The file is parsed directly, so the check rests on what was written and not on what the
    // calls may still hold.
    ASSERT_TRUE(registry::HiveFormat::Parse(ReadFile(hive), read, line, reason)) << reason;
    std::vector<std::string> names(registry::MaxKeyDepth, std::string(registry::MaxKeyNameLength, 'k'));
    const registry::RegistryKey* found = read.Find(names);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found->FindValue("v"), nullptr);
}

TEST(Registry, HandEditedHiveIsAccepted)
{
    // Covers what an editor or a person may leave behind: CR LF line ends, a comment, a blank
    // line, spaces around the equals sign and between bytes. The second header differs from the
    // first only in case, so its value joins the same key.
    const std::string text =
        "QEL-REGISTRY-HIVE 1\r\n; edited by hand\r\n\r\n[Software\\My%25Key]\r\n"
        "\"Size\" = dword:42\r\n\"Block\"=binary:01 02 ff\r\n[Software\\my%25key]\r\n@=sz:\"d\"\r\n";
    registry::RegistryKey root;
    int line = 0;
    std::string reason;
    ASSERT_TRUE(registry::HiveFormat::Parse(text, root, line, reason)) << line << ": " << reason;
    // Find takes names already decoded, with % for %25, and ignores case; Name() gives the
    // spelling met first.
    const registry::RegistryKey* key = root.Find({"software", "MY%KEY"});
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Name(), "My%Key");
    ASSERT_EQ(key->Values().size(), 3u);
    EXPECT_EQ(key->FindValue("Block")->Data, (std::vector<BYTE>{1, 2, 0xFF}));
    // Writing normalizes: plain newlines, no comment, packed bytes, one header for the merged key.
    // The values stay in the order they were read.
    EXPECT_EQ(registry::HiveFormat::Write(root),
              "QEL-REGISTRY-HIVE 1\n[Software\\My%25Key]\n\"Size\"=dword:42\n\"Block\"=binary:0102ff\n@=sz:\"d\"\n");
}

TEST(Registry, ThreadsWritingOneHiveLoseNothing)
{
    testing_support::ScopedTestRoot root;
    constexpr int count = 40;
    // The lambda uses count without capturing it because it is a constant expression. A failing
    // ASSERT ends only the writer it happens in, not the test.
    auto writer = [](const std::string prefix) {
        for (int i = 0; i < count; ++i)
        {
            HKEY key = nullptr;
            ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\Threads", &key), ERROR_SUCCESS);
            EXPECT_EQ(SetDword(key, (prefix + std::to_string(i)).c_str(), 1), ERROR_SUCCESS);
            RegCloseKey(key);
        }
    };
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    // Both writers must be done before the values are counted: a0 to a39 and b0 to b39 make 80.
    a.join();
    b.join();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Threads", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                              nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, 2u * count);
    RegCloseKey(key);
}

TEST(Registry, HiveFileIsReadableText)
{
    testing_support::ScopedTestRoot root;
    HKEY key = nullptr;
    // The backslash at the end of the path is ignored; the header expected below has none.
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "Software\\NORVANE\\Hestan\\2.00\\", &key), ERROR_SUCCESS);
    const char path[] = "/opt/qel/app";
    // The size includes the terminating zero, 13 bytes for 12 characters. The sz form implies that
    // zero, so the file does not show it.
    ASSERT_EQ(RegSetValueEx(key, "AppPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, "CurLang", 3), ERROR_SUCCESS);
    RegCloseKey(key);
    // Keys that only lead to another key get no header of their own. The comparison is exact, so a
    // change of spacing, order or number form shows up here.
    EXPECT_EQ(ReadFile(SystemPaths::MachineHiveFile()), "QEL-REGISTRY-HIVE 1\n"
                                                        "[Software\\NORVANE\\Hestan\\2.00]\n"
                                                        "\"AppPath\"=sz:\"/opt/qel/app\"\n"
                                                        "\"CurLang\"=dword:3\n");
}

TEST(Registry, UnwritableHiveRefusesWrites)
{
    testing_support::ScopedTestRoot root;
    // A file where the hive's folder should be: nothing can be created there, even by root.
    const std::string folder = fs::path(SystemPaths::UserHiveFile()).parent_path().string();
    WriteFile(folder, "not a folder");

    HKEY key = nullptr;
    EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\Test", &key), static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    // Writing straight to a root handle is refused in the same way as creating a key below it.
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, "Value", 1), static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    // A hive that cannot be there counts as empty for reading, so the key is missing and access is
    // not the complaint.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key),
              static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    // A null path asks for the root key itself, so only the wish to write can be what is refused.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, nullptr, 0, KEY_ALL_ACCESS, &key),
              static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadFile(folder), "not a folder");
}

TEST(Registry, ReadOnlyHiveFolderRefusesWritesButServesReads)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file modes do not bind root";
    testing_support::ScopedTestRoot root;
    HKEY key = nullptr;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "Software\\Test", &key), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, "Value", 7), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string folder = fs::path(SystemPaths::MachineHiveFile()).parent_path().string();
    // The file and its folder both lose their write bits, since a write also needs the folder for
    // the lock file and the temporary hive.
    ASSERT_EQ(chmod(SystemPaths::MachineHiveFile().c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Test", 0, KEY_ALL_ACCESS, &key),
              static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "Software\\Other", &key), static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SetDword(HKEY_LOCAL_MACHINE, "Value", 1), static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    // Creating a key that exists, with read access only, comes down to opening it and needs no
    // write.
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, "Software\\Test", &key, KEY_READ), ERROR_SUCCESS);
    DWORD value = 0;
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueEx(key, "Value", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
    RegCloseKey(key);
    // Files in the folder can only be removed while it is writable, so the mode goes back before
    // root leaves scope.
    chmod(folder.c_str(), 0755);
}

// A hive kept elsewhere and linked in its place is read and written through the link: the link
// stays, the file it points to holds the hive, the lock file lies beside the link.
TEST(Registry, HiveThatIsALinkIsReadAndWrittenThroughIt)
{
    testing_support::ScopedTestRoot root;
    const std::string hive = SystemPaths::UserHiveFile();
    // The target lies in another folder than the link, which lets the checks below tell beside
    // which of the two the lock file was made.
    const std::string target = root.Path() + "/synced/profile.hive";
    WriteFile(target, "QEL-REGISTRY-HIVE 1\n[Software]\n\"Kept\"=dword:7\n");
    fs::create_directories(fs::path(hive).parent_path());
    fs::create_symlink(target, hive);

    HKEY key = nullptr;
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software", &key), ERROR_SUCCESS);
    DWORD value = 0;
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueEx(key, "Kept", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
    ASSERT_EQ(SetDword(key, "Saved", 8), ERROR_SUCCESS);
    RegCloseKey(key);

    // Renaming a new file over the hive's own path would replace the link by a plain file, and the
    // target would stay as it was.
    EXPECT_TRUE(fs::is_symlink(hive));
    EXPECT_EQ(ReadFile(target), "QEL-REGISTRY-HIVE 1\n[Software]\n\"Kept\"=dword:7\n\"Saved\"=dword:8\n");
    EXPECT_TRUE(fs::exists(hive + ".lock"));
    EXPECT_FALSE(fs::exists(target + ".lock"));
}

// What keeps a hive from being read or written is told in words that name the hive's file and
// give the system's reason; a write that succeeds again clears what the last one told.
TEST(Registry, WhatKeepsAHiveFromUseNamesTheFileAndTheReason)
{
    // Spoil and Mend are std::function because some of the lambdas capture folderOf, which a plain
    // function pointer cannot hold. One of the two problem texts is empty in each case: where
    // reading fails, CreateKey fails too but leaves no write problem.
    struct Case
    {
        const char* Name;
        bool AsRoot;                                   // root is kept out too
        std::function<void(const std::string&)> Spoil; // given the hive's file
        std::function<void(const std::string&)> Mend;  // undoes it
        const char* ReadProblem;                       // after the hive's name and ". "
        const char* WriteProblem;                      // the same, with what is written first
    };
    const auto folderOf = [](const std::string& hive) { return fs::path(hive).parent_path().string(); };
    const Case cases[] = {
        {"a folder in place of the hive", true,
         [](const std::string& hive) {
             fs::remove(hive);
             fs::create_directories(hive);
         },
         [](const std::string& hive) { fs::remove(hive); }, "Cannot read file \"%s\". Not a regular file", ""},
        {"a file in place of its folder", true,
         [&](const std::string& hive) {
             fs::remove_all(folderOf(hive));
             WriteFile(folderOf(hive), "not a folder");
         },
         [&](const std::string& hive) { fs::remove(folderOf(hive)); }, "",
         "Cannot create file \"%s\". Not a directory"},
        {"a folder in place of its lock file", true,
         [](const std::string& hive) { fs::create_directories(hive + ".lock"); },
         [](const std::string& hive) { fs::remove(hive + ".lock"); }, "",
         "Cannot open file \"%s.lock\". Is a directory"},
        {"a hive nobody may read", false, [](const std::string& hive) { chmod(hive.c_str(), 0); },
         [](const std::string& hive) { chmod(hive.c_str(), 0644); }, "Cannot read file \"%s\". Permission denied", ""},
        {"a folder nobody may write to", false, [&](const std::string& hive) { chmod(folderOf(hive).c_str(), 0555); },
         [&](const std::string& hive) { chmod(folderOf(hive).c_str(), 0755); }, "",
         "Cannot create file \"%s\". Permission denied"},
    };
    // Puts the hive's path in place of the one %s, so "%s.lock" becomes the path with .lock after
    // it. An empty pattern stays empty and so expects that nothing is told.
    const auto told = [](const char* pattern, const std::string& hive) {
        std::string text = pattern;
        if (const std::size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, hive);
        return text;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        if (!c.AsRoot && geteuid() == 0)
            continue; // file modes do not bind root
        // Made anew for each case, so that what one case spoils does not reach the next.
        testing_support::ScopedTestRoot root;
        const std::string hive = SystemPaths::UserHiveFile();
        WriteFile(hive, "QEL-REGISTRY-HIVE 1\n[Software]\n\"v\"=dword:1\n");
        EXPECT_EQ(registry::HiveWriteProblem(HKEY_CURRENT_USER), "");
        c.Spoil(hive);
        EXPECT_EQ(registry::HiveReadProblem(HKEY_CURRENT_USER), told(c.ReadProblem, hive));
        HKEY key = nullptr;
        // The write problem comes from an attempt to write, so this call has to precede the check
        // of its text.
        EXPECT_NE(CreateKey(HKEY_CURRENT_USER, "Software\\New", &key), ERROR_SUCCESS);
        EXPECT_EQ(registry::HiveWriteProblem(HKEY_CURRENT_USER), told(c.WriteProblem, hive));
        c.Mend(hive);
        // The read problem is gone as soon as the cause is, without a write in between. After the
        // first two cases no hive is left at all, and a missing hive is no problem.
        EXPECT_EQ(registry::HiveReadProblem(HKEY_CURRENT_USER), "");
        ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\New", &key), ERROR_SUCCESS);
        RegCloseKey(key);
        // Only the successful CreateKey above clears the write problem; in the second case it also
        // had to make the folder again.
        EXPECT_EQ(registry::HiveWriteProblem(HKEY_CURRENT_USER), "");
    }
}

namespace
{
// A mount namespace of this process's own: as root directly, else inside a user namespace that
// maps this user to itself (where the system allows those).
bool OwnMountNamespace()
{
    // Succeeds only with the right to administer mounts; otherwise a user namespace has to supply
    // that right.
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    // Both ids are read before the namespace changes, because in a new user namespace they show as
    // the overflow id until the maps are written.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // The kernel accepts a gid map from a process without privileges only after setgroups has been
    // denied, so this comes first.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream uidMap("/proc/self/uid_map");
    // The fields are the id inside, the id outside and the count: "1000 1000 1" maps user 1000 to
    // itself and nobody else.
    uidMap << uid << " " << uid << " 1";
    // Closing flushes the text to the kernel, so a refused map shows in good() below.
    uidMap.close();
    std::ofstream gidMap("/proc/self/gid_map");
    gidMap << gid << " " << gid << " 1";
    gidMap.close();
    return uidMap.good() && gidMap.good();
}

// The hive's folder on a small file system of its own, filled up: in a mount namespace of this
// process alone, so nothing is left mounted when it ends. 77 when no such file system can be
// mounted here (no right to); 0 when a write fails as it should and changes nothing.
QEL_CHILD_MAIN(WriteOnAFullDisk)
{
    const std::string hive = SystemPaths::UserHiveFile();
    const std::string folder = fs::path(hive).parent_path().string();
    // The folder must exist before a file system can be mounted on it.
    fs::create_directories(folder);
    // The steps depend on their order: the namespace first, then all mounts in it made private so
    // that nothing spreads back to the parent's, then the small file system. The first that fails
    // ends the attempt with 77.
    if (!OwnMountNamespace() || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        return 77;
    HKEY key = nullptr;
    // One value is stored while there is still room, so that a whole hive exists for the failed
    // write to leave alone.
    if (CreateKey(HKEY_CURRENT_USER, "Software", &key) != ERROR_SUCCESS || SetDword(key, "Before", 1) != ERROR_SUCCESS)
        return 1;
    const std::string before = ReadFile(hive);
    {
        std::ofstream filler(folder + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing after each block brings the error out at once; the stream then stays failed and
        // the next write ends the loop. The filler file remains after the stream closes, so the
        // disk is still full below.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
    }
    const LSTATUS status = SetDword(key, "After", 2);
    RegCloseKey(key);
    const std::string problem = registry::HiveWriteProblem(HKEY_CURRENT_USER);
    // Goes to the child's output, because the exit code alone does not tell which check failed.
    std::cout << "status " << status << ", problem \"" << problem << "\"" << std::endl;
    int failures = status == static_cast<LSTATUS>(ERROR_DISK_FULL) ? 0 : 1;
    failures += problem == "Cannot write file \"" + hive + "\". No space left on device" ? 0 : 1;
    // The old hive must survive byte for byte, and the loop below allows no unfinished temporary
    // file to stay behind.
    failures += ReadFile(hive) == before ? 0 : 1;
    for (const auto& entry : fs::directory_iterator(folder))
        failures += entry.path().filename().string().find(".tmp-") == std::string::npos ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
} // namespace

TEST(Registry, AWriteOnAFullDiskFailsAndNamesTheHive)
{
    testing_support::ScopedTestRoot root;
    const int result = testing_support::RunChild("WriteOnAFullDisk");
    // The child's 77 means that the test could not be set up, not that it failed; any other code
    // but 0 is a failure.
    if (result == 77)
        GTEST_SKIP() << "no small file system can be mounted here (it takes the right to mount)";
    EXPECT_EQ(result, 0);
}

TEST(Registry, NamesIgnoreCaseAndKeepTheirs)
{
    testing_support::ScopedTestRoot root;
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\NORVANE\\Hestan\\2.00\\", &key, KEY_ALL_ACCESS, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(SetDword(key, "FirstStart", 1), ERROR_SUCCESS);
    // The second spelling must overwrite the data of the first and not add a value beside it; the
    // name keeps the spelling it was created with.
    ASSERT_EQ(SetDword(key, "FIRSTSTART", 0), ERROR_SUCCESS);
    RegCloseKey(key);

    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "software\\norvane\\HESTAN\\2.00", &key, KEY_ALL_ACCESS, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    char name[32];
    // Goes in as the buffer's size with room for the zero and comes back as the length without it,
    // 10 for FirstStart.
    DWORD length = sizeof name;
    ASSERT_EQ(RegEnumValue(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "FirstStart");
    EXPECT_EQ(length, 10u);
    // Starts as neither of the values written, so a query that stored nothing would be noticed.
    DWORD value = 9;
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueEx(key, "firststart", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 0u);
    // Nothing at index 1 proves that the two spellings made one value.
    EXPECT_EQ(RegEnumValue(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr),
              static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS));
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE", 0, KEY_READ, &key), ERROR_SUCCESS);
    length = sizeof name;
    ASSERT_EQ(RegEnumKeyEx(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "NORVANE");
    RegCloseKey(key);
    // A backslash at the start is an error, unlike the one at the end of the path created above.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &key),
              static_cast<LSTATUS>(ERROR_BAD_PATHNAME));
}

// A key of 200 000 values (a hive of 5 MB): read, changed and written in time in proportion to
// their number, in their order, each found by its name in any case.
TEST(Registry, AKeyOfManyValuesIsReadAndChangedWhole)
{
    testing_support::ScopedTestRoot root;
    constexpr int count = 200000;
    std::string hive = "QEL-REGISTRY-HIVE 1\n[Software\\Many]\n";
    for (int i = 0; i < count; ++i)
        hive += "\"v" + std::to_string(i) + "\"=dword:" + std::to_string(i) + "\n";
    WriteFile(SystemPaths::UserHiveFile(), hive);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Many", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // Returns -1 for a value that cannot be read, which no stored number equals since they run
    // from 0 to 199999.
    auto Value = [&](const char* name) {
        DWORD value = 0;
        DWORD size = sizeof value;
        return RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS
                   ? static_cast<long>(value)
                   : -1L;
    };
    EXPECT_EQ(Value("V199999"), 199999);
    // Taking out a value near the front shifts nearly all the others, so the lookups below check
    // that names still lead to their own data.
    ASSERT_EQ(RegDeleteValue(key, "v5"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, "v7", 70), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, "new", 1), ERROR_SUCCESS);
    EXPECT_EQ(Value("v5"), -1);
    EXPECT_EQ(Value("v6"), 6);
    EXPECT_EQ(Value("v7"), 70);
    EXPECT_EQ(Value("v199999"), 199999);
    char name[32];
    DWORD length = sizeof name;
    // With v5 gone, index 5 belongs to v6: the order is kept and no gap remains.
    ASSERT_EQ(RegEnumValue(key, 5, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "v6");
    length = sizeof name;
    // One value went and one came, so there are 200000 again, and the new one is last at index
    // 199999.
    ASSERT_EQ(RegEnumValue(key, count - 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "new");
    RegCloseKey(key);
    const std::string written = ReadFile(SystemPaths::UserHiveFile());
    // The closing quote is part of the search, or v50 and its like would match too.
    EXPECT_EQ(written.find("\"v5\"="), std::string::npos);
    EXPECT_NE(written.find("\"v7\"=dword:70\n"), std::string::npos);
}

TEST(Registry, QueriesReportSizesAndShortBuffers)
{
    testing_support::ScopedTestRoot root;
    HKEY key = nullptr;
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software", &key), ERROR_SUCCESS);
    const BYTE block[40] = {1, 2, 3};
    ASSERT_EQ(RegSetValueEx(key, "ShowData", 0, REG_BINARY, block, sizeof block), ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "ShowData", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 40u);
    BYTE small[8] = {};
    size = sizeof small;
    // The call fails but still reports the 40 bytes needed, so a caller can retry with a buffer of
    // that size.
    EXPECT_EQ(RegQueryValueEx(key, "ShowData", nullptr, &type, small, &size), static_cast<LSTATUS>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 40u);
    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, &type, nullptr, &size),
              static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));

    // ShowData takes nine characters with its zero, so four are too few for the name.
    char name[4];
    DWORD length = sizeof name;
    EXPECT_EQ(RegEnumValue(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
              static_cast<LSTATUS>(ERROR_MORE_DATA));
    RegCloseKey(key);
}

TEST(Registry, AccessMaskOfTheHandleIsEnforced)
{
    testing_support::ScopedTestRoot root;
    HKEY key = nullptr;
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software", &key), ERROR_SUCCESS);
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(key, "v", 1), static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    // The value does not exist, yet the answer is a refusal: the right is checked before the name
    // is looked up.
    EXPECT_EQ(RegDeleteValue(key, "v"), static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    HKEY sub = nullptr;
    EXPECT_EQ(CreateKey(key, "Sub", &sub), static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    RegCloseKey(key);

    // KEY_WRITE does not include the right to query, so the handle that has just stored the value
    // may not even ask for its size.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_WRITE, &key), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(key, "v", 1), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, nullptr, nullptr, &size), static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    RegCloseKey(key);
}

TEST(Registry, DeletingKeysAndTrees)
{
    testing_support::ScopedTestRoot root;
    HKEY key = nullptr;
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\A\\B\\C", &key), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, "v", 1), ERROR_SUCCESS);
    RegCloseKey(key);

    // RegDeleteKey refuses a key that has subkeys. A value does not hold it back, as the next call
    // shows by removing C with v still in it.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\A"), static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\A\\B\\C"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\A\\B\\C"), static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, "Software\\A\\B\\D", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // Removes A with B and D below it in one call, where RegDeleteKey would be refused.
    EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software\\A"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\A", 0, KEY_READ, &key),
              static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    // Starts at 9 so that a call that left it unset would not pass for zero subkeys; Software
    // itself must outlive the tree.
    DWORD subKeys = 9;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    RegCloseKey(key);
}

TEST(Registry, ClassesRootIsTheMachineClassesKey)
{
    testing_support::ScopedTestRoot root;
    HKEY key = nullptr;
    // Opening does not create the key: it is missing until the call below makes it.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &key), static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(CreateKey(HKEY_CLASSES_ROOT, "CLSID\\{E6DB92BF-F65E-41A0-BFC9-38C8AC8DEA56}\\InprocServer32", &key),
              ERROR_SUCCESS);
    const char module[] = "/opt/qel/QELHestan4.so";
    // A null name here and an empty one in the query below both mean the key's default value.
    ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(module), sizeof module),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // Opened through the machine root and with the class id in lower case, so one open checks both
    // the mapping to Software\Classes and the disregard of case.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE,
                           "Software\\Classes\\CLSID\\{e6db92bf-f65e-41a0-bfc9-38c8ac8dea56}\\InprocServer32", 0,
                           KEY_READ, &key),
              ERROR_SUCCESS);
    char text[64];
    DWORD size = sizeof text;
    ASSERT_EQ(RegQueryValueEx(key, "", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, module);
    RegCloseKey(key);
}

TEST(Registry, TemporaryHivesLeftByAKilledWriterGoAtTheNextStart)
{
    testing_support::ScopedTestRoot root;
    const std::string hive = SystemPaths::UserHiveFile();
    WriteFile(hive, "QEL-REGISTRY-HIVE 1\n[Software]\n\"v\"=dword:1\n");
    // The text breaks off inside a header, as it would if its writer had been stopped midway.
    const std::string left = fs::path(hive).parent_path().string() + "/.user.hive.tmp-Q8zK2a";
    WriteFile(left, "QEL-REGISTRY-HIVE 1\n[Soft");
    // Access and modification time are set an hour back, since a temporary file made just now
    // could belong to a writer still at work.
    const timespec past[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, left.c_str(), past, 0);
    // This hive's first use in the process stands for the next start.
    HKEY key = nullptr;
    // Opening for reading is enough to clear the leftover; no write is needed.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_FALSE(fs::exists(left));
}
