// Every window in German, from the installed language file: each caption and hint the file gives a
// window's component shows in German, and each text the window reads by key comes in German.
#include "controls/SkinDataKinds.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "devices/TfrmChannelProperties.h"
#include "devices/TfrmSettings.h"
#include "display/Display.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "lang/TsiLanguageFile.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinStdLabel.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "utils/CListViewExtension.h"
#include "vcl/TControl.h"
#include "vcl/TCustomAction.h"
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

bool ReadProperty(TComponent* C, const String& Property, String& Text)
{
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
    frmScreen = new TfrmScreen(nullptr);
    frmControl = new TfrmControl(nullptr);
    frmFavorites = new TfrmFavorites(nullptr);
    frmSnapshots = new TfrmSnapshots(nullptr);
    struct TWindow
    {
        const char* Section;
        TComponent* Form;
    };
    const TWindow Windows[] = {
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
        {"LanguageData", Languages.get()},
    };
    // The About box puts its version after these texts; the task editor does not make the hidden
    // check box that has no function.
    const std::set<String> Prefixes{"FormAbout.FormAbout", "FormAbout.labVersion"};
    const std::set<String> NotMade{"frmSchedullerTask.chCheckUnique"};
    std::set<String> Covered{"Languages"};
    for (const TWindow& W : Windows)
    {
        SCOPED_TRACE(W.Section);
        const String Section = W.Section;
        Covered.insert(Section);
        // The texts the window reads by key.
        TsiLang* Lang = LangOf(W.Form);
        ASSERT_NE(Lang, nullptr);
        for (const String& Key : File.Keys(Section))
            EXPECT_EQ(Lang->GetTextOrDefault(Key), GermanText(Section, Key)) << Key;
        // The captions and hints of its components.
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

// Texts a window reads by key while it is made show in German too.
TEST_F(GermanTextsTest, TextsReadWhileAWindowIsMadeAreGerman)
{
    auto* Tasks = Make<TfrmSchedullerTaskList>(nullptr);
    auto* Settings = Make<TfrmSettings>(nullptr);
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
    };
    for (const auto& C : Cases)
        EXPECT_EQ(C.Shown, GermanText(C.Section, C.Key)) << C.What;
}
} // namespace
