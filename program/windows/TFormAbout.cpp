/*
 * Builds a dialog in code and fills it each time it is shown. The constructor makes the controls
 * and registers the texts; SetDocuments supplies the two document paths and should run before the
 * form is shown, because FormShow is what reads the version texts, enables the buttons by the
 * files present and starts the first document. The document buttons then swap the file in the one
 * shared view, closing pauses it, and a language change rewrites only the texts. Help and e-mail
 * are handed on to QELHelp and AppDataModule.
 */
#include "windows/TFormAbout.h"

#include "controls/TKVDDocumentView.h"
#include "controls/TKVDFormShadow.h"
#include "core/AppConstants.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/QELHelp.h"
#include "lang/TsiLang.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinBevel.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinPanel.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/QELUTILSFiles.h"
#include "utils/QELUTILSText.h"
#include "utils/QELUTILSVersion.h"
#include "vcl/SysUtilsParams.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TPicture.h"
#include "win/Input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace about_form
{
// Default English texts by key.
constexpr const char* CaptionKey = "IDS_12";
constexpr const char* HelpKey = "IDS_13";
constexpr const char* EmailKey = "IDS_14";
constexpr const char* VersionKey = "IDS_7";
constexpr const char* EmailBodyKey = "IDS_8";
constexpr const char* EmailBody =
    "Please do not change the subject of your e-mail, as it was generated automatically to help our support "
    "staff categorize your letter according to the subject used in order to answer it as soon as possible.";

// Percent-encoding of UTF-8 text: only the unreserved characters (letters, digits, "-._~") and
// the characters in Keep stay as they are.
String PercentEncode(const String& Text, const char* Keep = "")
{
    String Result;
    // The bytes are taken as unsigned so that those above 7F print as two digits: a blank becomes
    // %20, and the two UTF-8 bytes C3 A9 become %C3%A9.
    for (const unsigned char C : Text)
    {
        const bool Unreserved = (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') ||
                                C == '-' || C == '.' || C == '_' || C == '~';
        // The zero test is needed because strchr also finds the terminator of Keep, which would
        // let a zero byte through unencoded.
        if (Unreserved || (C != 0 && std::strchr(Keep, C)))
            Result += static_cast<char>(C);
        else
        {
            // Room for the percent sign, two digits and the terminator.
            char Hex[4];
            std::snprintf(Hex, sizeof Hex, "%%%02X", C);
            Result += Hex;
        }
    }
    return Result;
}

// The document view's background: a soft vertical gradient from near-white to a pale blue-grey,
// light enough for the documents' dark text.
void PaintBackground(TPicture* Picture, int Width, int Height)
{
    TBitmap* Bitmap = Picture->Bitmap();
    Bitmap->SetSize(Width, Height);
    TCanvas* Canvas = Bitmap->Canvas();
    const int Top[3] = {0xF6, 0xF8, 0xFB}, Bottom[3] = {0xD8, 0xE0, 0xEA};
    for (int Y = 0; Y < Height; ++Y)
    {
        int Rgb[3];
        // Linear blend from Top in the first row to Bottom in the last. With Height 164, red
        // starts at 246, is 246 - 30 * 81 / 163 = 232 in row 81 and ends at 216 in row 163. The
        // max keeps a picture one row high from dividing by zero.
        for (int I = 0; I < 3; ++I)
            Rgb[I] = Top[I] + (Bottom[I] - Top[I]) * Y / std::max(1, Height - 1);
        // Never pure white: white is the view's transparent colour.
        Canvas->Pen()->SetColor(static_cast<TColor>(Rgb[0] | (Rgb[1] << 8) | (Rgb[2] << 16)));
        Canvas->MoveTo(0, Y);
        Canvas->LineTo(Width, Y);
    }
}
} // namespace about_form

using namespace about_form;

TFormAbout::TFormAbout(TComponent* AOwner, const String& ProgramFile) : TForm(AOwner), FProgramFile(ProgramFile)
{
    SetName("FormAbout");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{});
    SetCaption("About");
    SetClientWidth(448);
    SetClientHeight(255);
    SetPosition(poMainFormCenter);
    Font()->SetName("Tahoma");
    Font()->SetHeight(-11);
    // Lets the form's KeyDown see Esc and Enter before the focused control, which may be the
    // document view.
    SetKeyPreview(true);

    // Skin stays null when there is no data module, and the controls below are then given that
    // null.
    TspSkinData* Skin = AppDataModule ? AppDataModule->FormSkinData : nullptr;
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSysMenu(false);
    SkinForm->SetSizeable(false);

    Panel = new TspSkinPanel(this);
    Panel->SetName("Panel");
    Panel->SetParent(this);
    Panel->SetSkinDataName("flatpanel");
    Panel->SetSkinData(Skin);
    Panel->SetBounds(5, 5, 438, 164);
    Panel->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});

    KVDDocumentView = new TKVDDocumentView(this);
    KVDDocumentView->SetName("KVDDocumentView");
    KVDDocumentView->SetParent(Panel);
    KVDDocumentView->SetAlign(alClient);
    KVDDocumentView->SetCursor(1);
    KVDDocumentView->SetMaxStep(30);
    KVDDocumentView->ScrollSpeed = 16;
    KVDDocumentView->Font()->SetName("Arial");
    KVDDocumentView->Font()->SetHeight(-12);
    KVDDocumentView->SetTabStop(true);
    {
        TPicture Back;
        // The size matches the panel's bounds set above; change both together.
        PaintBackground(&Back, 438, 164);
        KVDDocumentView->SetPictureBack(&Back);
    }

    auto MakeLabel = [this, Skin](const char* Name, int Left, int Top) {
        auto* Label = new TspSkinStdLabel(this);
        Label->SetName(Name);
        Label->SetParent(this);
        Label->SetSkinDataName("stdlabel");
        Label->SetSkinData(Skin);
        Label->SetAutoSize(true);
        Label->SetLeft(Left);
        Label->SetTop(Top);
        Label->SetAnchors(TAnchors{akLeft, akBottom});
        return Label;
    };
    // The left positions here are provisional: UpdateTexts centres both labels once their real
    // captions are known.
    labVersion = MakeLabel("labVersion", 193, 173);
    labVersion->SetCaption("Version ");
    labCopyright = MakeLabel("labCopyright", 189, 189);

    Bevel = new TspSkinBevel(this);
    Bevel->SetName("Bevel");
    Bevel->SetParent(this);
    Bevel->SetSkinData(Skin);
    Bevel->SetBounds(0, 209, 449, 2);

    auto MakeButton = [this, Skin](const char* Name, int Left, const char* Caption,
                                   void (TFormAbout::*Click)(TObject*)) {
        auto* Button = new TspSkinButton(this);
        Button->SetName(Name);
        Button->SetParent(this);
        Button->SetSkinDataName("resizebutton");
        Button->SetSkinData(Skin);
        Button->SetBounds(Left, 222, 80, 23);
        Button->SetAnchors(TAnchors{akRight, akBottom});
        Button->SetCaption(Caption);
        Button->OnClick = TNotifyEvent(this, Click);
        return Button;
    };
    // The buttons are 80 wide and start 87 apart, which leaves gaps of 7. The last one ends at 358
    // + 80 = 438, so the margin of 10 at the left is repeated at the right of the 448 wide client
    // area.
    btnHelp = MakeButton("btnHelp", 10, "Help", &TFormAbout::btnHelpClick);
    btnEmail = MakeButton("btnEmail", 97, "E-mail", &TFormAbout::btnEmailClick);
    btnLicense = MakeButton("btnLicense", 184, "License", &TFormAbout::btnLicenseClick);
    btnCredits = MakeButton("btnCredits", 271, "Credits", &TFormAbout::btnCreditsClick);
    btnClose = MakeButton("btnClose", 358, "Close", &TFormAbout::btnCloseClick);

    FormShadow = new TKVDFormShadow(this);
    FormShadow->SetName("FormShadow");
    FormShadow->SetSkinDataName("FormNoShadow");
    FormShadow->SetAlpha(255);
    FormShadow->SetSkinData(Skin);

    Lang = new TsiLang(this, "FormAbout");
    Lang->SetDefaultText(CaptionKey, "About ");
    Lang->SetDefaultText(HelpKey, "Help");
    Lang->SetDefaultText(EmailKey, "E-mail");
    Lang->SetDefaultText(VersionKey, "Version ");
    Lang->SetDefaultText(EmailBodyKey, EmailBody);
    // Only these three captions are bound to the language component by control name. Help and
    // E-mail have text keys of their own and are set in UpdateTexts, so a new button needs one of
    // the two ways to be translated.
    for (TspSkinButton* Button : {btnLicense, btnCredits, btnClose})
    {
        // The callback outlives this loop, so it captures the button pointer by value.
        TspSkinButton* Target = Button;
        Lang->AddProperty(Button->Name(), "Caption", Button->Caption(),
                          [Target](const String& Text) { Target->SetCaption(Text); });
    }
    for (const char* Name : {"Bevel", "SkinForm", "Panel", "KVDDocumentView", "FormShadow"})
        Lang->Exclude(Name);
    // Set only now that the labels and buttons exist, because the handler runs UpdateTexts, which
    // writes to them.
    Lang->OnChangeLanguage = TNotifyEvent(this, &TFormAbout::LangChangeLanguage);
    if (LanguageData)
        Lang->SetLangDispatcher(LanguageData->LangDispatcher());

    SkinForm->SetSkinData(Skin);
}

TFormAbout::~TFormAbout()
{
    // Lang belongs to the form and outlasts this body. With the handler gone, a language change
    // during the rest of the teardown cannot call into a form that is already half destroyed.
    if (Lang)
        Lang->OnChangeLanguage = nullptr;
}

String TFormAbout::ProgramFile() const
{
    return FProgramFile.empty() ? ParamStr(0) : FProgramFile;
}

// An empty or missing path leaves the earlier one in place, so a document can be replaced but not
// withdrawn. The buttons are not refreshed here; that waits for the next FormShow.
void TFormAbout::SetDocuments(const String& CreditsPath, const String& AgreementPath)
{
    if (CreditsPath != FCreditsPath && QELUTILS::FileExists(CreditsPath) == 1)
        FCreditsPath = CreditsPath;
    if (AgreementPath != FAgreementPath && QELUTILS::FileExists(AgreementPath) == 1)
        FAgreementPath = AgreementPath;
}

void TFormAbout::CenterLabel(TspSkinStdLabel* Label)
{
    // Uses the label's present width, so it has to follow every caption change: a label 101 wide
    // on a client width of 448 goes to (448 - 101) / 2 = 173.
    Label->SetLeft((ClientWidth() - Label->Width()) / 2);
}

void TFormAbout::UpdateTexts()
{
    const String File = ProgramFile();
    labCopyright->SetCaption(QELUTILS::GetVersionInfo(File, "LegalCopyright"));
    CenterLabel(labCopyright);
    labVersion->SetCaption(Lang->GetTextOrDefault(VersionKey) + " " + QELUTILS::GetVersionInfo(File, "FileVersion"));
    CenterLabel(labVersion);
    // No separator is added here, so the title text has to end in its own blank, as the default
    // "About " does.
    SetCaption(Lang->GetTextOrDefault(CaptionKey) + QELUTILS::GetVersionInfo(File, "ProductName"));
    btnHelp->SetCaption(Lang->GetTextOrDefault(HelpKey));
    btnEmail->SetCaption(Lang->GetTextOrDefault(EmailKey));
}

void TFormAbout::UpdateButtons()
{
    // The files are looked up again on each show, since one may have been removed after
    // SetDocuments accepted it.
    btnCredits->SetEnabled(!FCreditsPath.empty() && QELUTILS::FileExists(FCreditsPath) == 1);
    btnLicense->SetEnabled(!FAgreementPath.empty() && QELUTILS::FileExists(FAgreementPath) == 1);
    const String HelpPath = QELHelp::GetPath();
    btnHelp->SetEnabled(!HelpPath.empty() && QELUTILS::FileExists(HelpPath) == 1);
}

void TFormAbout::DoShow()
{
    FormShow(this);
    TForm::DoShow();
}

// Refreshes texts and buttons first, because the enabled state of the buttons then decides what to
// play: the credits if present, else the licence. With neither, the view is disabled, a state
// btnLicenseClick looks at later.
void TFormAbout::FormShow(TObject*)
{
    UpdateTexts();
    UpdateButtons();
    if (btnCredits->Enabled())
    {
        KVDDocumentView->SetFileName(FCreditsPath);
        KVDDocumentView->Execute();
    }
    else if (btnLicense->Enabled())
    {
        KVDDocumentView->SetFileName(FAgreementPath);
        KVDDocumentView->Execute();
    }
    else
        KVDDocumentView->SetEnabled(false);
}

void TFormAbout::DoClose(TCloseAction& Action)
{
    FormClose(this, Action);
    TForm::DoClose(Action);
}

void TFormAbout::FormClose(TObject*, TCloseAction&)
{
    // Stops the scrolling while the box is closed; the next FormShow starts a document again.
    KVDDocumentView->Pause();
}

bool TFormAbout::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool Handled = false;
    // FormMouseWheel reports every turn as handled, so the wheel changes the scroll speed wherever
    // the pointer is on the form, and the inherited handling is not reached.
    FormMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
    return Handled || TForm::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TFormAbout::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE)
    {
        // A zeroed key counts as used up, so the focused control does not get it as well.
        Key = 0;
        btnCloseClick(btnClose);
        return;
    }
    // Enter presses the focused button, else the default button (Help).
    if (Key == VK_RETURN)
    {
        auto* Focused = dynamic_cast<TspSkinButton*>(ActiveControl());
        // The owner test limits this to buttons made by this form; any other focus falls back to
        // Help. If the chosen button is disabled, Enter is still swallowed and nothing is clicked.
        TspSkinButton* Target = Focused && Focused->Owner() == this ? Focused : btnHelp;
        Key = 0;
        if (Target->Enabled())
            Target->Click();
        return;
    }
    TForm::KeyDown(Key, Shift);
}

void TFormAbout::FormMouseWheel(TObject*, TShiftState, int WheelDelta, TPoint, bool& Handled)
{
    KVDDocumentView->UpdateScrollSpeedOnMouseWheel(WheelDelta);
    Handled = true;
}

void TFormAbout::LangChangeLanguage(TObject*)
{
    // The document and the buttons' enabled states do not depend on the language, so only the
    // texts are redone.
    UpdateTexts();
}

void TFormAbout::btnHelpClick(TObject*)
{
    QELHelp::Show("");
}

String TFormAbout::EmailLink(const String& ProductName, const String& FileVersion, const String& Body)
{
    // The template "mailto:NORVANE Support<%1>?Subject=question NORVANE %2 &body=%3", with every
    // part encoded on its own so that the texts cannot add fields or end the link.
    const String Subject = ProductName + " " + FileVersion;
    // The "@" is kept readable in the address, while the angle brackets become %3C and %3E. A
    // product "A&B" with version "1.2" gives the subject question%20NORVANE%20A%26B%201.2%20, so
    // its ampersand cannot start a new field.
    return "mailto:" + PercentEncode(String("NORVANE Support<") + AppConstants::SupportMail + ">", "@") +
           "?Subject=" + PercentEncode("question NORVANE " + Subject + " ") + "&body=" + PercentEncode(Body);
}

void TFormAbout::btnEmailClick(TObject*)
{
    const String File = ProgramFile();
    const String Link = EmailLink(QELUTILS::GetVersionInfo(File, "ProductName"),
                                  QELUTILS::GetVersionInfo(File, "FileVersion"), Lang->GetTextOrDefault(EmailBodyKey));
    // Without a data module the click has no effect.
    if (AppDataModule)
        AppDataModule->OpenURL(Link);
}

void TFormAbout::btnLicenseClick(TObject*)
{
    // A view that FormShow disabled for want of documents is enabled here before the licence
    // starts; in the other cases the running document is paused before its file is replaced.
    if (KVDDocumentView->Enabled() || FAgreementPath.empty())
        KVDDocumentView->Pause();
    else
        KVDDocumentView->SetEnabled(true);
    KVDDocumentView->SetFileName(FAgreementPath);
    KVDDocumentView->Execute();
}

void TFormAbout::btnCreditsClick(TObject*)
{
    // Pausing comes first, so that the file is not exchanged under a scrolling document.
    KVDDocumentView->Pause();
    KVDDocumentView->SetFileName(FCreditsPath);
    KVDDocumentView->Execute();
}

void TFormAbout::btnCloseClick(TObject*)
{
    Close();
}
