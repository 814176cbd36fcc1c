/*
 * Checks the string, command line, file name, stream, string list and ini file helpers with small
 * literal inputs and exact results. Tests that touch the disk work in a scoped folder of their
 * own. Several run as a sequence on one object, so a later expectation depends on the edits before
 * it and the order of the lines matters.
 */
#include "FileTestSupport.h"
#include "support/ScopedTestRoot.h"
#include "vcl/EFOpenError.h"
#include "vcl/EReadError.h"
#include "vcl/EStringListError.h"
#include "vcl/MathUtils.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/SysUtilsParams.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TFileStream.h"
#include "vcl/TIniFile.h"
#include "vcl/TMemIniFile.h"
#include "vcl/TMemoryStream.h"
#include "vcl/TStringList.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sstream>

TEST(StringFunctions, OneBasedPositionsAndReplacing)
{
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Pos("lo", "hello"), 4);
    EXPECT_EQ(Pos("x", "hello"), 0);
    EXPECT_EQ(Copy("hello", 2, 3), "ell");
    // A count past the end is cut to what is there, and a start past the end gives an empty
    // string; neither raises.
    EXPECT_EQ(Copy("hello", 4, 100), "lo");
    EXPECT_EQ(Copy("hello", 9, 1), "");
    String S = "hello";
    // Removes "el" from position 2; the Insert below puts it back before the same position.
    Delete(S, 2, 2);
    EXPECT_EQ(S, "hlo");
    Insert("el", S, 2);
    EXPECT_EQ(S, "hello");
    EXPECT_EQ(StringReplace("a.b.c", ".", "::", TReplaceFlags{rfReplaceAll}), "a::b::c");
    // Without rfReplaceAll only the first match goes, so the second dot stays.
    EXPECT_EQ(StringReplace("a.b.c", ".", "", TReplaceFlags{}), "ab.c");
    EXPECT_EQ(StringReplace("Mux MUX mux", "mux", "x", TReplaceFlags{rfReplaceAll, rfIgnoreCase}), "x x x");
    EXPECT_EQ(AnsiUpperCase("über"), "ÜBER");
    // UpperCase changes ASCII letters only, while AnsiUpperCase above also converts the umlaut.
    EXPECT_EQ(UpperCase("über"), "üBER");
    EXPECT_TRUE(SameText("Channel", "CHANNEL"));
    // Case is ignored, so c against D decides. By byte value "abc" would come after "ABD".
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_EQ(AnsiQuotedStr("it's", '\''), "'it''s'");
    // Reading stops at the closing quote and drops the tail. Text with no closing quote, as on the
    // next line, comes back unchanged.
    EXPECT_EQ(AnsiDequotedStr("'it''s' tail", '\''), "it's");
    EXPECT_EQ(AnsiDequotedStr("'open", '\''), "'open");
    // 30 / 4 is 7.5 and rounds to 8; the negative case rounds away from zero too, to -8. A zero
    // divisor gives -1.
    EXPECT_EQ(MulDiv(10, 3, 4), 8);
    EXPECT_EQ(MulDiv(-10, 3, 4), -8);
    EXPECT_EQ(MulDiv(1, 2, 0), -1);
    for (int I = 0; I < 100; ++I)
    {
        // The upper bound is excluded, so only 5, 6 and 7 can come out.
        const int R = RandomRange(5, 8);
        EXPECT_TRUE(R >= 5 && R < 8);
    }
}

TEST(Params, FromTheCommandLine)
{
    const char* const Argv[] = {"prog", "-minimized", "/tmp/a b.ts"};
    SetCommandLine(3, Argv);
    // The program name in the first slot is not counted, and an index past the last parameter
    // gives an empty string.
    EXPECT_EQ(ParamCount(), 2);
    EXPECT_EQ(ParamStr(2), "/tmp/a b.ts");
    EXPECT_EQ(ParamStr(3), "");
    EXPECT_EQ(ParamStr(0).front(), '/') << "the program's own absolute file name";
    // Clears the parameters set above so that they do not carry over into other tests. With no
    // arguments the count is 0, not -1.
    SetCommandLine(0, nullptr);
    EXPECT_EQ(ParamCount(), 0);
}

TEST(FileNames, PartsAndChanges)
{
    // The path keeps its trailing slash; the directory on the next line does not.
    EXPECT_EQ(ExtractFilePath("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(ExtractFileDir("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(ExtractFileName("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(ExtractFileExt("/a/b.d/c.tar.gz"), ".gz");
    // The dot in the folder name "b.d" does not start an extension, so ChangeFileExt below appends
    // one instead of cutting the path there.
    EXPECT_EQ(ExtractFileExt("/a/b.d/c"), "");
    EXPECT_EQ(ChangeFileExt("/a/b.d/c", ".xml"), "/a/b.d/c.xml");
    EXPECT_EQ(ChangeFileExt("c.ts", ""), "c");
    EXPECT_EQ(ExtractFileDrive("//server/share/x"), "//server/share");
    EXPECT_EQ(ExtractFileDrive("/home/x"), "");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
    // The root keeps its slash, as removing it would leave an empty path.
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
    EXPECT_EQ(ExpandFileName("/a/b/../c/./d"), "/a/c/d");

    testing_support::ScopedTestRoot Root;
    const String Dir = Root.Path() + "/x/y/z";
    EXPECT_TRUE(ForceDirectories(Dir));
    EXPECT_TRUE(DirectoryExists(Dir));
    EXPECT_FALSE(FileExists(Dir));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next check.
    std::ofstream(Dir + "/f") << "1";
    EXPECT_TRUE(FileExists(Dir + "/f"));
    std::ofstream(Dir + "/g") << "2";
    EXPECT_FALSE(RenameFile(Dir + "/f", Dir + "/g")) << "an existing target is not replaced";
    // Works because the refused rename left "f" in place.
    EXPECT_TRUE(RenameFile(Dir + "/f", Dir + "/h"));
    EXPECT_TRUE(DeleteFile(Dir + "/h"));
    EXPECT_FALSE(DeleteFile(Dir + "/h"));
}

TEST(Streams, MemoryAndFile)
{
    testing_support::ScopedTestRoot Root;
    TMemoryStream Memory;
    Memory.WriteBuffer("abcdef", 6);
    EXPECT_EQ(Memory.Position(), 6);
    Memory.SetPosition(2);
    char Buffer[8] = {};
    // From position 2 only four of the six bytes remain, and Read returns that count. The zeroed
    // buffer ends the string for the check below.
    EXPECT_EQ(Memory.Read(Buffer, 8), 4);
    EXPECT_STREQ(Buffer, "cdef");
    Memory.Seek(-2, soEnd);
    // ReadBuffer needs the full count: two bytes are left and three are asked for.
    EXPECT_THROW(Memory.ReadBuffer(Buffer, 3), EReadError);
    // Seeks two bytes past the end of the six. Writing there makes the size 9 and fills the gap
    // with zeros.
    Memory.Seek(8, soBeginning);
    Memory.WriteBuffer("!", 1);
    EXPECT_EQ(Memory.Size(), 9);
    EXPECT_EQ(static_cast<char*>(Memory.Memory())[6], '\0');

    const String Path = Root.Path() + "/data.bin";
    Memory.SaveToFile(Path);
    {
        // The inner scope closes the file before it is loaded again below.
        TFileStream File(Path, fmOpenReadWrite);
        EXPECT_EQ(File.Size(), 9);
        TMemoryStream Copy;
        // A count of 0 copies the whole source.
        Copy.CopyFrom(&File, 0);
        EXPECT_EQ(Copy.Size(), 9);
        File.SetSize(3);
    }
    TMemoryStream Loaded;
    Loaded.LoadFromFile(Path);
    EXPECT_EQ(Loaded.Size(), 3);
    EXPECT_THROW(TFileStream(Root.Path() + "/missing", fmOpenRead), EFOpenError);
}

TEST(StringList, SortedDuplicatesAndChangeEvents)
{
    TStringList List;
    int Changes = 0;
    List.OnChange = [&](TObject*) { ++Changes; };
    // Five entries: the space after a comma is skipped, doubled quotes become one, and the
    // trailing comma adds an empty last entry.
    List.SetCommaText("pear, \"big apple\",fig,\"say \"\"hi\"\"\",");
    ASSERT_EQ(List.Count(), 5);
    EXPECT_EQ(List.Strings(1), "big apple");
    EXPECT_EQ(List.Strings(3), "say \"hi\"");
    EXPECT_EQ(List.Strings(4), "");
    EXPECT_EQ(Changes, 1) << "one notice for the whole assignment";
    EXPECT_EQ(List.CommaText(), "pear,\"big apple\",fig,\"say \"\"hi\"\"\",");

    List.Delete(4);
    List.SetSorted(true);
    EXPECT_EQ(List.CommaText(), "\"big apple\",fig,pear,\"say \"\"hi\"\"\"");
    // "FIG" matches "fig" without case, so the index of the existing entry comes back and the
    // count stays at 4.
    EXPECT_EQ(List.Add("FIG"), 1) << "dupIgnore keeps the one there";
    EXPECT_EQ(List.Count(), 4);
    List.Duplicates = dupError;
    EXPECT_THROW(List.Add("Pear"), EStringListError);
    // A sorted list decides the positions itself and refuses an explicit one.
    EXPECT_THROW(List.Insert(0, "x"), EStringListError);
    List.SetCaseSensitive(true);
    EXPECT_EQ(List.IndexOf("PEAR"), -1);
    EXPECT_EQ(List.IndexOf("pear"), 2);

    TStringList Values;
    // All three kinds of line end are accepted, and Text() below writes each as a single line
    // feed.
    Values.SetText("Name=Test\r\nFreq=474\nEmpty=\r");
    EXPECT_EQ(Values.Count(), 3);
    EXPECT_EQ(Values.Values("freq"), "474");
    EXPECT_EQ(Values.Names(0), "Name");
    Values.SetValues("Freq", "482");
    // Setting an empty value removes the line, whereas the "Empty=" that was loaded stays.
    Values.SetValues("Name", "");
    Values.SetValues("New", "1");
    EXPECT_EQ(Values.Text(), "Freq=482\nEmpty=\nNew=1\n");
    TStringList Copy;
    Copy.Assign(&Values);
    EXPECT_TRUE(Copy.Equals(&Values));
}

TEST(IniFile, CaseInsensitiveTypedAndSavedAtomically)
{
    testing_support::ScopedTestRoot Root;
    const String Path = Root.Path() + "/skin.ini";
    std::ofstream(Path) << "; comment\nstray=1\n[Main]\n Width = 640 \nHEX=$1F\nflag=1\nratio=1.5\n\n[Other]\nx=1\n";
    {
        TMemIniFile Ini(Path);
        EXPECT_EQ(Ini.ReadInteger("main", "width", 0), 640);
        EXPECT_EQ(Ini.ReadInteger("MAIN", "hex", 0), 31);
        EXPECT_EQ(Ini.ReadInteger("Main", "missing", -1), -1);
        EXPECT_TRUE(Ini.ReadBool("Main", "Flag", false));
        EXPECT_DOUBLE_EQ(Ini.ReadFloat("Main", "Ratio", 0), 1.5);
        // A key above the first section belongs to no section, so even an empty section name does
        // not find it.
        EXPECT_EQ(Ini.ReadString("", "stray", "none"), "none");
        EXPECT_TRUE(Ini.SectionExists("other"));
        EXPECT_TRUE(Ini.ValueExists("Other", "X"));
        TStringList Sections;
        Ini.ReadSections(&Sections);
        EXPECT_EQ(Sections.CommaText(), "Main,Other");
        Ini.WriteString("MAIN", "WIDTH", "800");
        Ini.WriteBool("New", "On", true);
        Ini.EraseSection("other");
        Ini.DeleteKey("Main", "hex");
        // Nothing reaches the file before UpdateFile.
        EXPECT_NE(ReadAll(Path).find("640"), String::npos);
        Ini.UpdateFile();
    }
    // The edited key keeps the spelling from the file, "Width", although it was written as
    // "WIDTH". The comment and the stray key are not written back, and a blank line follows each
    // section.
    EXPECT_EQ(ReadAll(Path), "[Main]\nWidth=800\nflag=1\nratio=1.5\n\n[New]\nOn=1\n\n");
    EXPECT_EQ(FilesIn(Root.Path()), 1) << "no temporary file left behind";

    // Unlike TMemIniFile, this class writes the value to the file without a call to UpdateFile.
    TIniFile Through(Path);
    Through.WriteInteger("Main", "Height", 480);
    EXPECT_NE(ReadAll(Path).find("Height=480"), String::npos);

    TMemIniFile FromText("");
    FromText.SetText("[Area]\ntimearea=1,2,3,4\n");
    TStringList Lines;
    FromText.ReadSectionValues("AREA", &Lines);
    EXPECT_EQ(Lines.Values("TimeArea"), "1,2,3,4");
}
