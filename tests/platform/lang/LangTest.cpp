#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "lang/TsiLanguageFile.h"
#include "support/ScopedTestRoot.h"
#include "vcl/EReadError.h"
#include "vcl/TAction.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/TLabel.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListView.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TStrings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>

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

// A form's texts registered at once: its caption, its controls' captions and hints, its actions,
// and the items of its popup menu, which belong to the menu and not to the form. They follow the
// language; what the file does not name keeps the form's text; a control that follows an action
// shows the action's text; a component freed meanwhile is passed over.
TEST(LanguageDispatcher, AFormsOwnTextsAndThoseOfItsMenusFollowTheLanguage)
{
    TsiLanguageFile File;
    File.SetLanguages({"English", "Deutsch"});
    const struct
    {
        const char* Section;
        const char* Key;
        const char* German;
    } Texts[] = {
        {"frmDemo.frmDemo", "Caption", "Vorführung"},   {"frmDemo.btnOK", "Caption", "Jawohl"},
        {"frmDemo.btnOK", "Hint", "Bestätigen"},        {"frmDemo.actPlay", "Caption", "Abspielen"},
        {"frmDemo.ppiRename", "Caption", "Umbenennen"}, {"frmDemo.ppiSmaller", "Caption", "Kleiner"},
        {"frmDemo.N1", "Caption", "Trenner"},
    };
    for (const auto& T : Texts)
        File.SetText(T.Section, T.Key, 1, T.German);
    testing_support::ScopedTestRoot Root;
    TsiLangDispatcher Dispatcher(nullptr);
    Dispatcher.LoadAllFromFile(WriteFile(Root.Path() + "/demo.sil", File.SaveToText()));

    TForm Form(nullptr);
    Form.SetName("frmDemo");
    Form.SetCaption("Demo");
    auto* OK = new TButton(&Form);
    OK->SetName("btnOK");
    OK->SetCaption("OK");
    OK->SetHint("Confirm");
    auto* Note = new TLabel(&Form);
    Note->SetName("lblNote");
    Note->SetCaption("Untranslated");
    auto* Play = new TAction(&Form);
    Play->SetName("actPlay");
    Play->SetCaption("Play");
    auto* PlayButton = new TButton(&Form);
    PlayButton->SetName("btnPlay");
    PlayButton->SetAction(Play);
    // The menu owns its items, a submenu's too; one item follows the action.
    auto* Menu = new TPopupMenu(&Form);
    Menu->SetName("FormMenu");
    const auto Item = [Menu](TMenuItem* Parent, const char* Name, const char* Caption) {
        auto* I = new TMenuItem(Menu);
        I->SetName(Name);
        I->SetCaption(Caption);
        Parent->Add(I);
        return I;
    };
    TMenuItem* Rename = Item(Menu->Items(), "ppiRename", "Rename");
    TMenuItem* Separator = Item(Menu->Items(), "N1", "-");
    TMenuItem* Size = Item(Menu->Items(), "ppiSize", "Size");
    TMenuItem* Smaller = Item(Size, "ppiSmaller", "Smaller");
    TMenuItem* PlayItem = Item(Menu->Items(), "ppiPlay", "");
    PlayItem->SetAction(Play);

    auto* Lang = new TsiLang(&Form, "frmDemo");
    Lang->SetLangDispatcher(&Dispatcher);
    Lang->RegisterFormTexts();
    EXPECT_EQ(OK->Caption(), "OK");

    Dispatcher.SetActiveLanguage(2);
    const std::pair<String, String> German[] = {
        {Form.Caption(), "Vorführung"},       {OK->Caption(), "Jawohl"},
        {OK->Hint(), "Bestätigen"},           {Note->Caption(), "Untranslated"},
        {PlayButton->Caption(), "Abspielen"}, {Rename->Caption(), "Umbenennen"},
        {Separator->Caption(), "-"},          {Size->Caption(), "Size"},
        {Smaller->Caption(), "Kleiner"},      {PlayItem->Caption(), "Abspielen"},
    };
    for (const auto& [Shown, Expected] : German)
        EXPECT_EQ(Shown, Expected);

    // Freed components, one of the form's and one of the menu's, are passed over.
    delete Note;
    delete Smaller;
    Dispatcher.SetActiveLanguage(1);
    EXPECT_EQ(Form.Caption(), "Demo");
    EXPECT_EQ(OK->Hint(), "Confirm");
    EXPECT_EQ(PlayButton->Caption(), "Play");
    EXPECT_EQ(Rename->Caption(), "Rename");
}

// The text of an edit or a combo box is what it holds, not a caption: a language change, and the
// unlinking when its form goes, leave it as the form or the user set it, without a change event.
TEST(LanguageDispatcher, TheContentOfEditsAndComboBoxesIsLeftAsItIs)
{
    TsiLanguageFile File;
    File.SetLanguages({"English", "Deutsch"});
    File.SetText("frmDemo.edValue", "Hint", 1, "Wert");
    testing_support::ScopedTestRoot Root;
    TsiLangDispatcher Dispatcher(nullptr);
    Dispatcher.LoadAllFromFile(WriteFile(Root.Path() + "/demo.sil", File.SaveToText()));

    TForm Form(nullptr);
    Form.SetName("frmDemo");
    auto* Value = new TEdit(&Form);
    Value->SetName("edValue");
    Value->SetParent(&Form);
    Value->SetText("0.000");
    Value->SetHint("Value");
    auto* Choice = new TComboBox(&Form);
    Choice->SetName("cmbChoice");
    Choice->SetParent(&Form);
    Choice->SetText("first");
    auto* Lang = new TsiLang(&Form, "frmDemo");
    Lang->SetLangDispatcher(&Dispatcher);
    Lang->RegisterFormTexts();
    Value->SetText("67.250 MHz");
    Choice->SetText("typed");
    int Changes = 0;
    Value->OnChange = [&](TObject*) { ++Changes; };
    Choice->OnChange = [&](TObject*) { ++Changes; };

    Dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(Value->Hint(), "Wert") << "the hint is a text of the form";
    Dispatcher.SetActiveLanguage(1);
    Lang->SetLangDispatcher(nullptr);
    EXPECT_EQ(Value->Text(), "67.250 MHz");
    EXPECT_EQ(Choice->Text(), "typed");
    EXPECT_EQ(Value->Hint(), "Value");
    EXPECT_EQ(Changes, 0);
}

// A combo box's entries and a list view's column headers are texts of the form too, one a line in
// the file: they follow the language in place, so the entries keep their order, their objects and
// the selection, and nothing raises a change. A translation with another number of lines is not
// taken; a list the form's code fills anew belongs to the code from then on; a list that is empty
// at registration (filled with data later) is not the form's.
TEST(LanguageDispatcher, ComboEntriesAndColumnHeadersFollowTheLanguageInPlace)
{
    TsiLanguageFile File;
    File.SetLanguages({"English", "Deutsch"});
    File.SetText("frmDemo.cmbAction", "Items", 1, "Aufnehmen\nAnsehen");
    File.SetText("frmDemo.cmbMode", "Items", 1, "Einfach");
    File.SetText("frmDemo.cmbSource", "Items", 1, "Kabel\nAntenne");
    File.SetText("frmDemo.cmbCountry", "Items", 1, "Deutschland");
    File.SetText("frmDemo.lvList", "Columns", 1, "Name\nNummer\nFrequenz");
    testing_support::ScopedTestRoot Root;
    TsiLangDispatcher Dispatcher(nullptr);
    Dispatcher.LoadAllFromFile(WriteFile(Root.Path() + "/demo.sil", File.SaveToText()));

    TForm Form(nullptr);
    Form.SetName("frmDemo");
    const auto Combo = [&Form](const char* Name, std::initializer_list<const char*> Items) {
        auto* C = new TComboBox(&Form);
        C->SetName(Name);
        C->SetParent(&Form);
        C->SetStyle(csDropDownList);
        for (const char* Item : Items)
            C->Items()->Add(Item);
        return C;
    };
    TComboBox* Action = Combo("cmbAction", {"Record", "View"});
    TComboBox* Mode = Combo("cmbMode", {"Simply", "Thumbnails"});
    TComboBox* Source = Combo("cmbSource", {"Cable", "Antenna"});
    TComboBox* Country = Combo("cmbCountry", {});
    Action->Items()->SetObjects(1, &Form);
    auto* List = new TListView(&Form);
    List->SetName("lvList");
    for (const char* Caption : {"Name", "Number", "Frequency"})
        List->Columns()->Add()->SetCaption(Caption);
    auto* Lang = new TsiLang(&Form, "frmDemo");
    Lang->RegisterFormTexts();
    Lang->SetLangDispatcher(&Dispatcher);
    Action->SetItemIndex(1);
    Country->Items()->Add("Germany");
    int Changes = 0;
    for (TComboBox* C : {Action, Mode, Source, Country})
        C->OnChange = [&](TObject*) { ++Changes; };

    Dispatcher.SetActiveLanguage(2);
    const auto Items = [](TComboBox* C) {
        std::vector<String> Texts;
        for (int I = 0; I < C->Items()->Count(); ++I)
            Texts.push_back(C->Items()->Strings(I));
        return Texts;
    };
    EXPECT_EQ(Items(Action), (std::vector<String>{"Aufnehmen", "Ansehen"}));
    EXPECT_EQ(Action->ItemIndex(), 1);
    EXPECT_EQ(Action->Items()->Objects(1), &Form);
    EXPECT_EQ(Items(Mode), (std::vector<String>{"Simply", "Thumbnails"})) << "one line for two entries";
    EXPECT_EQ(Items(Country), (std::vector<String>{"Germany"})) << "data, not the form's";
    EXPECT_EQ(Items(Source), (std::vector<String>{"Kabel", "Antenne"}));
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(List->Column(I)->Caption(), (std::vector<String>{"Name", "Nummer", "Frequenz"})[I]);
    EXPECT_EQ(Changes, 0);

    // The code puts its own entries into one list; the language goes back to English.
    Source->Items()->SetStrings(1, "Satellite");
    Dispatcher.SetActiveLanguage(1);
    EXPECT_EQ(Items(Action), (std::vector<String>{"Record", "View"}));
    EXPECT_EQ(Items(Source), (std::vector<String>{"Kabel", "Satellite"}));
    EXPECT_EQ(List->Column(1)->Caption(), "Number");
}
