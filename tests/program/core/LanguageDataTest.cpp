/*
 * Checks how TLanguageData picks its language file and active language from the machine hive, and
 * that the global LanguageData follows the life of the instance. A test writes the language files
 * and the PathToExe and CurLang values first, because the module is expected to have its file and
 * language as soon as it is constructed.
 */
#include "core/LanguageData.h"
#include "core/QELRegistry.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "lang/TsiLanguageFile.h"
#include "support/ScopedTestRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
// Makes languages L1 to L(Count) whose one text names its source: tag "sil" and index 2 give
// "sil3", so a test can tell from the text which file and which language were used.
void WriteLanguages(const String& FileName, int Count, const String& Tag)
{
    TsiLanguageFile File;
    std::vector<String> Names;
    for (int I = 0; I < Count; ++I)
    {
        Names.push_back("L" + std::to_string(I + 1));
        File.SetText("LanguageData", "sFile", I, Tag + std::to_string(I + 1));
    }
    File.SetLanguages(Names);
    File.SaveToFile(FileName);
}
} // namespace

TEST(LanguageData, ChoosesFileAndLanguageFromTheMachineSettings)
{
    // CurLang counts from 0 and ActiveLanguage() from 1, so 2 selects language 3. An index outside
    // the file falls back to language 1: 7 is one past the seven of the .sil file, and 5 is beyond
    // the two of the .sib file, which wins when both exist.
    struct Case
    {
        int CurLang;
        bool WithSib;
        int Active;
        const char* Text;
    } Cases[] = {
        {2, false, 3, "sil3"},  {7, false, 1, "sil1"}, {0, false, 1, "sil1"},
        {-3, false, 1, "sil1"}, {1, true, 2, "sib2"},  {5, true, 1, "sib1"},
    };
    for (const Case& C : Cases)
    {
        testing_support::ScopedTestRoot Root;
        const String Exe = Root.Path() + "/elsewhere/QELMorvik";
        std::filesystem::create_directories(Root.Path() + "/elsewhere");
        WriteLanguages(Exe + ".sil", 7, "sil");
        if (C.WithSib)
            WriteLanguages(Exe + ".sib", 2, "sib");
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TLanguageData::ProgramKey);
        Machine.WriteString("PathToExe", Exe);
        Machine.WriteInteger("CurLang", C.CurLang);
        TLanguageData Data(nullptr);
        EXPECT_EQ(LanguageData, &Data);
        EXPECT_EQ(Data.LangDispatcher()->ActiveLanguage(), C.Active) << C.CurLang;
        EXPECT_EQ(Data.siLang()->GetTextOrDefault("sFile"), C.Text) << C.CurLang;
    }
    // The module of the last round was destroyed at the end of its scope, which must clear the
    // global.
    EXPECT_EQ(LanguageData, nullptr);
}

TEST(LanguageData, NoLanguageFileKeepsTheFormTexts)
{
    testing_support::ScopedTestRoot Root;
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TLanguageData::ProgramKey);
    Machine.WriteString("PathToExe", Root.Path() + "/QELMorvik");
    TLanguageData Data(nullptr);
    EXPECT_EQ(Data.LangDispatcher()->NumOfLanguages(), 0);
    EXPECT_EQ(Data.siLang()->GetTextOrDefault("sFile"), "");
}

TEST(LanguageData, SettingsOfAnotherTypeReadAsTheirDefaults)
{
    // "CurLang" as text, then "PathToExe" as a number: each is read as missing, the module is
    // made whole and is the one instance (never a pointer to a module that failed half-way).
    for (const bool TextLanguage : {true, false})
    {
        testing_support::ScopedTestRoot Root;
        const String Exe = Root.Path() + "/QELMorvik";
        WriteLanguages(Exe + ".sil", 3, "sil");
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TLanguageData::ProgramKey);
        if (TextLanguage)
        {
            Machine.WriteString("PathToExe", Exe);
            Machine.WriteString("CurLang", "x");
        }
        else
        {
            // The .sil file exists beside Exe, but without a readable path it is not found, so the
            // valid CurLang of 2 has nothing to select from.
            Machine.WriteInteger("PathToExe", 1);
            Machine.WriteInteger("CurLang", 2);
        }
        // Declared outside the macro so that the module outlives the construction check and can be
        // examined below.
        std::unique_ptr<TLanguageData> Data;
        ASSERT_NO_THROW(Data = std::make_unique<TLanguageData>(nullptr)) << TextLanguage;
        EXPECT_EQ(LanguageData, Data.get());
        // The first language, or no file at all (the default path is this test program's).
        EXPECT_EQ(Data->LangDispatcher()->NumOfLanguages(), TextLanguage ? 3 : 0);
        if (TextLanguage)
        {
            EXPECT_EQ(Data->siLang()->GetTextOrDefault("sFile"), "sil1");
        }
    }
    EXPECT_EQ(LanguageData, nullptr);
}
