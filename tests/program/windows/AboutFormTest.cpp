#include "controls/TKVDDocumentView.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/QELUTILSShell.h"
#include "utils/QELUTILSVersion.h"
#include "win/Input.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "windows/TFormAbout.h"
#include "windows/TNewTitleButton.h"

#include "ModuleFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace about_form_test
{
using testing_support::PumpApplication;

class AboutFormTest : public screen_windows_test::ModuleFixture
{
protected:
    String Credits() const { return AppDir() + "/About.rtf"; }
    String Agreement() const { return AppDir() + "/License Agreement.rtf"; }
    String Missing() const { return Root.Path() + "/none.rtf"; }
};

// The document shown and the buttons enabled by which documents exist: without "About.rtf" the
// agreement scrolls and Credits is disabled; with neither the view is disabled.
TEST_F(AboutFormTest, ShowsTheCreditsElseTheAgreement)
{
    struct Case
    {
        bool HasCredits;
        bool HasAgreement;
    };
    for (const Case C : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}})
    {
        SCOPED_TRACE(std::to_string(C.HasCredits) + std::to_string(C.HasAgreement));
        TFormAbout Form(nullptr);
        Form.SetDocuments(C.HasCredits ? Credits() : Missing(), C.HasAgreement ? Agreement() : Missing());
        EXPECT_EQ(Form.CreditsPath(), C.HasCredits ? Credits() : String());
        Form.Show();
        PumpApplication();
        EXPECT_EQ(Form.btnCredits->Enabled(), C.HasCredits);
        EXPECT_EQ(Form.btnLicense->Enabled(), C.HasAgreement);
        EXPECT_EQ(Form.KVDDocumentView->Enabled(), C.HasCredits || C.HasAgreement);
        if (C.HasCredits || C.HasAgreement)
        {
            EXPECT_EQ(Form.KVDDocumentView->FileName(), C.HasCredits ? Credits() : Agreement());
            EXPECT_TRUE(Form.KVDDocumentView->Scrolling());
            EXPECT_GT(Form.KVDDocumentView->TextHeight(), 0);
        }
        EXPECT_EQ(Form.labCopyright->Left(), (Form.ClientWidth() - Form.labCopyright->Width()) / 2);
        Form.Close();
        PumpApplication();
        EXPECT_FALSE(Form.KVDDocumentView->Scrolling());
    }
}

// A missing file leaves the path as it was; License turns a disabled view back on.
TEST_F(AboutFormTest, SetDocumentsKeepsThePreviousPathForAMissingFile)
{
    TFormAbout Form(nullptr);
    Form.SetDocuments(Credits(), Missing());
    Form.SetDocuments(Missing(), Missing());
    EXPECT_EQ(Form.CreditsPath(), Credits());
    EXPECT_EQ(Form.AgreementPath(), "");
    Form.SetDocuments(Missing(), Agreement());
    Form.KVDDocumentView->SetEnabled(false);
    Form.btnLicenseClick(Form.btnLicense);
    EXPECT_TRUE(Form.KVDDocumentView->Enabled());
    EXPECT_EQ(Form.KVDDocumentView->FileName(), Agreement());

    // Esc is the Close button.
    Form.Show();
    PumpApplication();
    SendMessage(Form.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    PumpApplication();
    EXPECT_FALSE(Form.Visible());
}

// Subject and body are percent-encoded whole: blanks, line ends and the link's own separators
// in the texts cannot change the link, and the opener gets it as one address.
TEST_F(AboutFormTest, EmailLinkIsFullyEncodedAndOpenedAsOneAddress)
{
    const String Link = TFormAbout::EmailLink("QEL Morvik", "2.0.1.17", "Line one\r\nx&body=y?z #");
    EXPECT_EQ(Link, "mailto:NORVANE%20Support%3Csupport@norvane.example%3E"
                    "?Subject=question%20NORVANE%20QEL%20Morvik%202.0.1.17%20"
                    "&body=Line%20one%0D%0Ax%26body%3Dy%3Fz%20%23");
    EXPECT_EQ(QELUTILS::OpenableWebAddress(Link), Link);

    const std::string Opened = Root.Path() + "/opened.txt";
    const std::string Recorder = Root.Path() + "/opener.sh";
    std::ofstream(Recorder) << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\" >> \"" << Opened << "\"; done\n";
    std::filesystem::permissions(Recorder, std::filesystem::perms::owner_all);
    setenv("QEL_OPENER", Recorder.c_str(), 1);
    {
        TFormAbout Form(nullptr);
        Form.btnEmailClick(Form.btnEmail);
    }
    std::string Text;
    for (int I = 0; I < 500 && Text.empty(); ++I)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream In(Opened);
        std::getline(In, Text, '\0');
    }
    unsetenv("QEL_OPENER");
    ASSERT_EQ(Text.rfind("[mailto:NORVANE%20Support%3Csupport@norvane.example%3E?Subject=question%20NORVANE%20", 0), 0u)
        << Text;
    EXPECT_EQ(Text.find(' '), std::string::npos);
    EXPECT_NE(Text.find("&body=Please%20do%20not%20change"), std::string::npos);
    EXPECT_EQ(Text.back(), '\n');
    EXPECT_EQ(Text.find('\n'), Text.size() - 1) << "one argument";
}

// The maximise caption button, replaced, runs its closure on a click and never maximises; a
// press released after the pointer left does nothing.
TEST_F(AboutFormTest, NewTitleButtonRunsItsClickInsteadOfMaximising)
{
    TForm Form(nullptr);
    Form.SetBounds(50, 50, 400, 300);
    auto* Skin = new TspDynamicSkinForm(&Form);
    Skin->SetSkinData(Module->ScreenSkinData);
    Form.Show();
    PumpApplication();
    int Clicks = 0;
    TNewTitleButton* Button = TNewTitleButton::ReplaceMaximize(Skin, [&Clicks](TObject*) { ++Clicks; });
    ASSERT_NE(Button, nullptr);
    EXPECT_EQ(Skin->FindButton(cmMaximize), Button);

    Button->MouseEnter();
    Button->MouseDown(mbLeft, 0, 0);
    Button->MouseUp(mbLeft, 0, 0);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Skin->WindowState(), wsNormal);
    Button->MouseDown(mbLeft, 0, 0);
    Button->MouseLeave();
    Button->MouseUp(mbLeft, 0, 0);
    EXPECT_EQ(Clicks, 1);
}

// The About box made for the program's file instead of the running test's.
using ProgramVersion = AboutFormTest;

// The About box's title, version line and copyright line show the texts of the program's version
// block; none of them is missing from it (a missing text reads "0.0.0.0").
TEST_F(ProgramVersion, HoldsTheTextsOfTheAboutBox)
{
    TFormAbout Box(nullptr, QEL_PROGRAM);
    Box.Show();
    PumpApplication();
    const struct
    {
        const char* Line;
        String Shown;
        const char* Key;
    } Lines[] = {
        {"title", Box.Caption(), "ProductName"},
        {"version", Box.labVersion->Caption(), "FileVersion"},
        {"copyright", Box.labCopyright->Caption(), "LegalCopyright"},
    };
    for (const auto& L : Lines)
    {
        const String Text = QELUTILS::GetVersionInfo(QEL_PROGRAM, L.Key);
        EXPECT_NE(Text, "0.0.0.0") << L.Key;
        EXPECT_TRUE(L.Shown == Text || L.Shown.ends_with(" " + Text)) << L.Line << ": " << L.Shown;
        EXPECT_EQ(L.Shown.find("0.0.0.0"), String::npos) << L.Line << ": " << L.Shown;
    }
    EXPECT_EQ(Box.labCopyright->Caption(), QELUTILS::GetVersionInfo(QEL_PROGRAM, "LegalCopyright"));
    Box.Close();
}
} // namespace about_form_test
