#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "lang/TsiLanguageFile.h"
#include "support/ScopedTestRoot.h"
#include "vcl/EReadError.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
const char* const Sil = "; test file\r\n[Languages]\nNames=English\tDeutsch\n"
                        "[frmAbout]\nIDS_1=Close the window?\tFenster schliessen?\nIDS_2=Only English\t\n"
                        "IDS_3=Two\\nlines\\twith tab \\\\ end\tZwei\n"
                        "[frmAbout.btnClose]\nCaption=Close\tSchliessen\nHint=Closes\tSchliesst\n"
                        "[frmAbout.labVersion]\nCaption=Version\tVersion\n";

String WriteFile(const String& Path, const String& Text)
{
    std::ofstream(Path, std::ios::binary) << Text;
    return Path;
}
} // namespace

TEST(LanguageFile, TextAndCompactFormsHoldTheSameTexts)
{
    TsiLanguageFile File;
    File.LoadFromText(Sil);
    ASSERT_EQ(File.LanguageCount(), 2);
    String T;
    EXPECT_TRUE(File.Find("frmAbout", "IDS_3", 0, T));
    EXPECT_EQ(T, "Two\nlines\twith tab \\ end");
    EXPECT_FALSE(File.Find("frmAbout", "IDS_2", 1, T)); // empty column: no text of its own
    EXPECT_FALSE(File.Find("frmAbout", "ids_1", 0, T));

    TsiLanguageFile Again;
    Again.LoadFromText(File.SaveToText());
    TsiLanguageFile Compact;
    Compact.LoadFromCompact(File.SaveToCompact());
    for (const TsiLanguageFile* F : {&Again, &Compact})
    {
        EXPECT_EQ(F->Languages(), File.Languages());
        EXPECT_EQ(F->Sections(), File.Sections());
        ASSERT_TRUE(F->Find("frmAbout", "IDS_3", 0, T));
        EXPECT_EQ(T, "Two\nlines\twith tab \\ end");
        ASSERT_TRUE(F->Find("frmAbout.btnClose", "Caption", 1, T));
        EXPECT_EQ(T, "Schliessen");
    }
    // A cut compact file is refused, never read past its end.
    const String Bytes = File.SaveToCompact();
    for (size_t Cut : {size_t(3), size_t(12), Bytes.size() / 2, Bytes.size() - 1})
        EXPECT_THROW(Compact.LoadFromCompact(Bytes.substr(0, Cut)), EReadError) << Cut;
}

TEST(LanguageDispatcher, TextsByKeyWithDefaultsAndLanguageSwitchRetranslates)
{
    testing_support::ScopedTestRoot Root;
    TsiLangDispatcher Dispatcher(nullptr);
    Dispatcher.LoadAllFromFile(WriteFile(Root.Path() + "/QELMorvik.sil", Sil));
    EXPECT_EQ(Dispatcher.NumOfLanguages(), 2);
    int Changes = 0;
    Dispatcher.OnChangeLanguage = [&](TObject*) { ++Changes; };

    TsiLang Lang(nullptr, "frmAbout");
    Lang.SetDefaultText("IDS_9", "Form's own");
    String Caption, Hint, Version;
    Lang.AddProperty("btnClose", "Caption", "Close (form)", [&](const String& T) { Caption = T; });
    Lang.AddProperty("btnClose", "Hint", "", [&](const String& T) { Hint = T; });
    Lang.AddProperty("labVersion", "Caption", "Version (form)", [&](const String& T) { Version = T; });
    Lang.Exclude("labVersion");
    EXPECT_EQ(Caption, "Close (form)"); // not linked yet: the form's texts
    Lang.SetLangDispatcher(&Dispatcher);
    EXPECT_EQ(Caption, "Close");
    EXPECT_EQ(Lang.GetTextOrDefault("IDS_1"), "Close the window?");
    EXPECT_EQ(Lang.GetTextOrDefault("IDS_9"), "Form's own");
    EXPECT_EQ(Lang.GetTextOrDefault("IDS_404"), "");

    Dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Caption, "Schliessen");
    EXPECT_EQ(Hint, "Schliesst");
    EXPECT_EQ(Version, "Version (form)");
    EXPECT_EQ(Lang.GetTextOrDefault("IDS_1"), "Fenster schliessen?");
    EXPECT_EQ(Lang.GetTextOrDefault("IDS_2"), "");
    Dispatcher.SetActiveLanguage(7); // beyond the file: the first language
    EXPECT_EQ(Dispatcher.ActiveLanguage(), 1);
    EXPECT_EQ(Caption, "Close");
}

TEST(LanguageDispatcher, UnreadableFileLeavesNoLanguagesAndFreeingUnlinks)
{
    testing_support::ScopedTestRoot Root;
    auto* Dispatcher = new TsiLangDispatcher(nullptr);
    EXPECT_ANY_THROW(Dispatcher->LoadAllFromFile(Root.Path() + "/none.sil"));
    EXPECT_ANY_THROW(Dispatcher->LoadAllFromFile(WriteFile(Root.Path() + "/bad.sib", "QELSIB1")));
    EXPECT_EQ(Dispatcher->NumOfLanguages(), 0);
    TsiLang Lang(nullptr, "frm");
    Lang.SetLangDispatcher(Dispatcher);
    delete Dispatcher;
    EXPECT_EQ(Lang.LangDispatcher(), nullptr);
    EXPECT_EQ(Lang.GetTextOrDefault("x"), "");
}
