// Every window in German, from the installed language file: each caption, hint, column header and
// list entry the file gives a window's component shows in German, each text the window reads by key
// comes in German, and no text of a window is left in English.
#include "controls/SkinDataKinds.h"
#include "core/AppConstants.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "devices/TfrmChannelProperties.h"
#include "devices/TfrmEPG.h"
#include "devices/TfrmLNBSettings.h"
#include "devices/TfrmSettings.h"
#include "display/Display.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "lang/TsiLanguageFile.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinStdLabel.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "utils/CListViewExtension.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TControl.h"
#include "vcl/TCustomAction.h"
#include "vcl/TCustomComboBox.h"
#include "vcl/TCustomEdit.h"
#include "vcl/TCustomForm.h"
#include "vcl/TCustomListView.h"
#include "vcl/TFont.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TMenuItem.h"
#include "vcl/TStrings.h"
#include "windows/AppWindowTargets.h"
#include "windows/TFormAbout.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmFiles.h"
#include "windows/TfrmSchedullerTask.h"
#include "windows/TfrmSchedullerTaskList.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using testing_support::PumpApplication;

constexpr int German = 1;

// The component of that name that Root owns, directly or through the components it owns; Root
// itself under its own name.
TComponent* FindOwned(TComponent* Root, const String& Name)
{
    if (Root->Name() == Name)
        return Root;
    for (int I = 0; I < Root->ComponentCount(); ++I)
        if (TComponent* Found = FindOwned(Root->Components(I), Name))
            return Found;
    return nullptr;
}

// The lines of a list as one text, a line each: how the file gives a list's entries.
String JoinLines(const std::vector<String>& Lines)
{
    String Text;
    for (size_t I = 0; I < Lines.size(); ++I)
        Text += (I ? "\n" : "") + Lines[I];
    return Text;
}

std::vector<String> ComboItems(const TCustomComboBox* Combo)
{
    std::vector<String> Items;
    for (int I = 0; I < Combo->Items()->Count(); ++I)
        Items.push_back(Combo->Items()->Strings(I));
    return Items;
}

std::vector<String> ColumnCaptions(const TCustomListView* List)
{
    std::vector<String> Captions;
    for (int I = 0; I < List->Columns()->Count(); ++I)
        Captions.push_back(List->Column(I)->Caption());
    return Captions;
}

bool ReadProperty(TComponent* C, const String& Property, String& Text)
{
    if (Property == "Items")
    {
        auto* Combo = dynamic_cast<TCustomComboBox*>(C);
        if (Combo)
            Text = JoinLines(ComboItems(Combo));
        return Combo;
    }
    if (Property == "Columns")
    {
        auto* List = dynamic_cast<TCustomListView*>(C);
        if (List)
            Text = JoinLines(ColumnCaptions(List));
        return List;
    }
    const bool Caption = Property == "Caption";
    if (!Caption && Property != "Hint")
        return false;
    if (auto* Control = dynamic_cast<TControl*>(C))
        Text = Caption ? Control->Caption() : Control->Hint();
    else if (auto* Item = dynamic_cast<TMenuItem*>(C))
        Text = Caption ? Item->Caption() : Item->Hint();
    else if (auto* Action = dynamic_cast<TCustomAction*>(C))
        Text = Caption ? Action->Caption() : Action->Hint();
    else
        return false;
    return true;
}

// A text a window shows: one component's property, a single text or the lines of a list.
struct TShownText
{
    String Component;
    String Property;
    std::vector<String> Lines;
};

// Words, not numbers or signs only.
bool HasLetters(const String& Text)
{
    for (const unsigned char C : Text)
        if (std::isalpha(C) || C >= 0x80)
            return true;
    return false;
}

bool OwnsTranslation(TComponent* C)
{
    for (int I = 0; I < C->ComponentCount(); ++I)
        if (dynamic_cast<TsiLang*>(C->Components(I)))
            return true;
    return false;
}

// Every text that Root and the components it owns show: captions and hints, the entries of combo
// boxes and the headers of list columns. A control that follows an action shows the action's
// texts, an edit's text is its content, and a component with a translating component of its own
// (another window) is left to that window, as is the system menu of a skinned frame that has no
// button to open it.
void CollectTexts(TComponent* C, std::vector<TShownText>& Out, bool Root = true)
{
    if (!Root && OwnsTranslation(C))
        return;
    if (auto* Frame = dynamic_cast<TspDynamicSkinForm*>(C))
    {
        auto* Form = dynamic_cast<TCustomForm*>(Frame->Owner());
        if (!Frame->SysMenu() || !Form || !Form->BorderIcons().Contains(biSystemMenu))
            return;
    }
    const auto Add = [&](const char* Property, std::vector<String> Lines) {
        std::erase_if(Lines, [](const String& L) { return !HasLetters(L); });
        if (!Lines.empty())
            Out.push_back({C->Name(), Property, std::move(Lines)});
    };
    if (auto* Combo = dynamic_cast<TCustomComboBox*>(C))
        Add("Items", ComboItems(Combo));
    if (auto* List = dynamic_cast<TCustomListView*>(C))
        Add("Columns", ColumnCaptions(List));
    if (auto* Control = dynamic_cast<TControl*>(C); Control && !Control->Action())
    {
        if (!dynamic_cast<TCustomEdit*>(C) && !dynamic_cast<TCustomComboBox*>(C))
            Add("Caption", {Control->Caption()});
        Add("Hint", {Control->Hint()});
    }
    else if (auto* Item = dynamic_cast<TMenuItem*>(C); Item && !Item->Action() && Item->Caption() != "-")
    {
        Add("Caption", {Item->Caption()});
        Add("Hint", {Item->Hint()});
    }
    else if (auto* Action = dynamic_cast<TCustomAction*>(C))
    {
        Add("Caption", {Action->Caption()});
        Add("Hint", {Action->Hint()});
    }
    for (int I = 0; I < C->ComponentCount(); ++I)
        CollectTexts(C->Components(I), Out, false);
}

TsiLang* LangOf(TComponent* Form)
{
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* Lang = dynamic_cast<TsiLang*>(Form->Components(I)))
            return Lang;
    return nullptr;
}

// The program's windows over its data module, the language data made first as at start-up, with
// German chosen in the machine settings.
class GermanTextsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        display::UseHeadless(SIZE{1024, 768});
        RegisterQELSkinDataKinds();
    }

    void SetUp() override
    {
        AppClosing = false;
        CanStart = true;
        StartCompact = false;
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        Machine.WriteString("PathToExe", std::string(QEL_APP_DIR) + "/QELMorvik");
        Machine.WriteInteger("CurLang", German);
        Languages = std::make_unique<TLanguageData>(nullptr);
        Module = std::make_unique<TAppDataModule>(nullptr, &Targets);
        AppDataModule = Module.get();
        File.LoadFromFile(std::string(QEL_APP_DIR) + "/QELMorvik.sil");
    }

    void TearDown() override
    {
        Owned.clear();
        delete frmSnapshots;
        delete frmFavorites;
        delete frmControl;
        delete frmScreen;
        Module.reset();
        AppDataModule = nullptr;
        Languages.reset();
        AppClosing = false;
        PumpApplication();
    }

    String GermanText(const String& Section, const String& Key) const
    {
        String Text;
        EXPECT_TRUE(File.Find(Section, Key, German, Text)) << Section << " " << Key;
        return Text;
    }

    struct TWindow
    {
        const char* Section;
        TComponent* Form;
    };

    // Every window of the program, each with the section of its texts in the file.
    std::vector<TWindow> MakeWindows()
    {
        frmScreen = new TfrmScreen(nullptr);
        frmControl = new TfrmControl(nullptr);
        frmFavorites = new TfrmFavorites(nullptr);
        frmSnapshots = new TfrmSnapshots(nullptr);
        return {
            {"AppDataModule", Module.get()},
            {"frmScreen", frmScreen},
            {"frmControl", frmControl},
            {"frmFavorites", frmFavorites},
            {"frmSnapshots", frmSnapshots},
            {"frmFiles", Make<TfrmFiles>(nullptr, &Recorded)},
            {"frmSchedullerTaskList", Make<TfrmSchedullerTaskList>(nullptr)},
            {"frmSchedullerTask", Make<TfrmSchedullerTask>(nullptr)},
            {"FormAbout", Make<TFormAbout>(nullptr)},
            {"FormMessageDlg", Make<TFormMessageDlg>(nullptr)},
            {"frmSettings", Make<TfrmSettings>(nullptr)},
            {"frmChannelProperties", Make<TfrmChannelProperties>(nullptr)},
            {"frmLNBSettings", Make<TfrmLNBSettings>(nullptr)},
            {"frmEPG", Make<TfrmEPG>(nullptr)},
            {"LanguageData", Languages.get()},
        };
    }

    // The About box puts its version after these texts.
    const std::set<String> Prefixes{"FormAbout.FormAbout", "FormAbout.labVersion"};

    template <class T, class... Args>
    T* Make(Args&&... A)
    {
        auto* Form = new T(std::forward<Args>(A)...);
        Owned.emplace_back(Form);
        return Form;
    }

    testing_support::ScopedTestRoot Root;
    TAppWindowTargets Targets;
    std::unique_ptr<TLanguageData> Languages;
    std::unique_ptr<TAppDataModule> Module;
    TsiLanguageFile File;
    CRecordedFiles Recorded;
    std::vector<std::unique_ptr<TComponent>> Owned;
};

TEST_F(GermanTextsTest, EveryWindowShowsTheGermanOfTheLanguageFile)
{
    // The task editor does not make the hidden check box that has no function.
    const std::set<String> NotMade{"frmSchedullerTask.chCheckUnique"};
    std::set<String> Covered{"Languages"};
    for (const TWindow& W : MakeWindows())
    {
        SCOPED_TRACE(W.Section);
        const String Section = W.Section;
        Covered.insert(Section);
        // The texts the window reads by key: each one the window knows has its German.
        TsiLang* Lang = LangOf(W.Form);
        ASSERT_NE(Lang, nullptr);
        for (const String& Key : Lang->DefaultKeys())
        {
            String Text;
            EXPECT_TRUE(File.Find(Section, Key, German, Text)) << "no German for " << Key;
        }
        for (const String& Key : File.Keys(Section))
            EXPECT_EQ(Lang->GetTextOrDefault(Key), GermanText(Section, Key)) << Key;
        // The captions, hints, column headers and list entries of its components.
        for (const String& Name : File.Sections())
        {
            if (Name.rfind(Section + ".", 0) != 0)
                continue;
            Covered.insert(Name);
            if (NotMade.count(Name))
                continue;
            const String ComponentName = Name.substr(Section.size() + 1);
            TComponent* C = FindOwned(W.Form, ComponentName);
            if (!C)
            {
                ADD_FAILURE() << "no component " << Name;
                continue;
            }
            for (const String& Property : File.Keys(Name))
            {
                String Shown;
                EXPECT_TRUE(ReadProperty(C, Property, Shown)) << Name << " " << Property;
                const String Expected = GermanText(Name, Property);
                EXPECT_EQ(Prefixes.count(Name) ? Shown.substr(0, Expected.size()) : Shown, Expected)
                    << Name << " " << Property;
            }
        }
    }
    // No window of the file is left out.
    for (const String& Name : File.Sections())
        EXPECT_TRUE(Covered.count(Name)) << Name;
}

// No window keeps an English text: every caption, hint, column header and list entry that its
// components show is a German text of that window in the file, its component's own or one the
// window reads by key; so is every text of the settings window laid out for each kind of digital
// tuner. The program's name stays as it is.
TEST_F(GermanTextsTest, NoWindowShowsAnEnglishText)
{
    std::vector<TWindow> Windows = MakeWindows();
    for (int Kind = 1; Kind <= 4; ++Kind)
    {
        auto* Settings = Make<TfrmSettings>(nullptr);
        Settings->DigitalType = Kind;
        Settings->LayoutDigitalTuner();
        Windows.push_back({"frmSettings", Settings});
    }
    for (const TWindow& W : Windows)
    {
        const String Section = W.Section;
        // The window's texts by key, and the data module's that windows show too.
        std::set<String> ByKey;
        for (const String& From : {Section, String("AppDataModule")})
            for (const String& Key : File.Keys(From))
                ByKey.insert(GermanText(From, Key));
        std::vector<TShownText> Shown;
        CollectTexts(W.Form, Shown);
        for (const TShownText& T : Shown)
        {
            const String Name = Section + "." + (T.Component == Section ? Section : T.Component);
            String Own;
            std::set<String> OwnLines;
            if (File.Find(Name, T.Property, German, Own))
                for (size_t Start = 0;;)
                {
                    const size_t Break = Own.find('\n', Start);
                    OwnLines.insert(Own.substr(Start, Break - Start));
                    if (Break == String::npos)
                        break;
                    Start = Break + 1;
                }
            for (const String& Line : T.Lines)
            {
                const bool Versioned = Prefixes.count(Name) && Line.rfind(Own, 0) == 0;
                EXPECT_TRUE(OwnLines.count(Line) || ByKey.count(Line) || Versioned ||
                            Line == AppConstants::ApplicationTitle)
                    << "English left in " << Name << " " << T.Property << ": " << Line;
            }
        }
    }
}

// Texts a window reads by key while it is made show in German too.
TEST_F(GermanTextsTest, TextsReadWhileAWindowIsMadeAreGerman)
{
    auto* Tasks = Make<TfrmSchedullerTaskList>(nullptr);
    auto* Settings = Make<TfrmSettings>(nullptr);
    auto* Guide = Make<TfrmEPG>(nullptr);
    const struct
    {
        const char* What;
        String Shown;
        const char* Section;
        const char* Key;
    } Cases[] = {
        {"empty task list", Tasks->Extension->EmptyText(), "frmSchedullerTaskList", "sEmptyTasksList2"},
        {"empty channel list", Settings->ListExtension->EmptyText(), "frmSettings", "cEmptyChannelsList"},
        {"cable", Settings->cmbTVSource->Items()->Strings(0), "frmSettings", "sCable"},
        {"antenna", Settings->cmbTVSource->Items()->Strings(1), "frmSettings", "sAntenna"},
        {"format not known", Settings->lblVideoFormat->Caption(), "AppDataModule", "sFormatError"},
        {"guide not read yet", Guide->ListExtension->EmptyText(), "frmEPG", "sLoadEvents"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(C.Shown, GermanText(C.Section, C.Key)) << C.What;
}
// The German scan modes fit the closed combo box that shows them, as the English ones do, and the
// modes that go on name the network or transponder scanned last (not the list's last one).
TEST_F(GermanTextsTest, ScanModesFitTheirComboBox)
{
    auto* Settings = Make<TfrmSettings>(nullptr);
    TspSkinComboBox* Combo = Settings->cmbChannelScanMode;
    TBitmap Measure(10, 10);
    TCanvas* C = Measure.Canvas();
    C->Font()->Assign(Combo->Font());
    // The text starts 5 pixels in (the skin's client area and a margin) and ends at the drop-down
    // button, 19 pixels from the right edge.
    const int Room = Combo->Width() - 5 - 19;
    for (const char* Key : {"sDTVScanAllTransponders", "sDTVScanFromLastTransponder", "sDTVScanAllNetworks",
                            "sDTVScanFromLastNetwork", "sATSCScanFromFirstChannel", "sATSCScanContinue"})
    {
        const String Text = Settings->Text(Key);
        EXPECT_EQ(Text, GermanText("frmSettings", Key));
        EXPECT_LE(C->TextWidth(Text), Room) << Text;
    }
    for (const char* Key : {"sDTVScanFromLastTransponder", "sDTVScanFromLastNetwork"})
        EXPECT_NE(Settings->Text(Key).find("zuletzt durchsucht"), String::npos) << Key;
}
} // namespace
