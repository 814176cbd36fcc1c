#pragma once
// The modal About box: product name, version and copyright from the program's version
// information, the credits ("About.rtf") or the licence agreement scrolling in a document view,
// and the buttons Help, E-mail, License, Credits and Close.

#include "vcl/TForm.h"

class TKVDDocumentView;
class TKVDFormShadow;
class TsiLang;
class TspDynamicSkinForm;
class TspSkinBevel;
class TspSkinButton;
class TspSkinPanel;
class TspSkinStdLabel;

class TFormAbout : public TForm
{
public:
    // The texts of the title, the version and the copyright lines come from ProgramFile's version
    // block; empty: the running program's own file.
    explicit TFormAbout(TComponent* AOwner, const String& ProgramFile = String());
    ~TFormAbout() override;

    // Each path is taken only when it differs from the current one and names an existing file.
    void SetDocuments(const String& CreditsPath, const String& AgreementPath);
    const String& CreditsPath() const { return FCreditsPath; }
    const String& AgreementPath() const { return FAgreementPath; }

    // The support e-mail link for a product name, a file version and a body text: the address,
    // the subject and the body percent-encoded (UTF-8), so that no blank, line end or reserved
    // character of the texts changes the link.
    static String EmailLink(const String& ProductName, const String& FileVersion, const String& Body);

    // Handlers.
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled);
    void LangChangeLanguage(TObject* Sender);
    void btnHelpClick(TObject* Sender);
    void btnEmailClick(TObject* Sender);
    void btnLicenseClick(TObject* Sender);
    void btnCreditsClick(TObject* Sender);
    void btnCloseClick(TObject* Sender);

    TspDynamicSkinForm* SkinForm = nullptr;
    TspSkinPanel* Panel = nullptr;
    TKVDDocumentView* KVDDocumentView = nullptr;
    TspSkinStdLabel* labVersion = nullptr;
    TspSkinStdLabel* labCopyright = nullptr;
    TspSkinBevel* Bevel = nullptr;
    TspSkinButton* btnHelp = nullptr;
    TspSkinButton* btnEmail = nullptr;
    TspSkinButton* btnLicense = nullptr;
    TspSkinButton* btnCredits = nullptr;
    TspSkinButton* btnClose = nullptr;
    TKVDFormShadow* FormShadow = nullptr;
    TsiLang* Lang = nullptr;

protected:
    void DoShow() override;
    void DoClose(TCloseAction& Action) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    // Esc closes the box (the Close button is its cancel button); Enter presses the focused
    // button, else Help (the default button).
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    void UpdateTexts();
    void UpdateButtons();
    // Centres a label horizontally on the form.
    void CenterLabel(TspSkinStdLabel* Label);
    // The program file the version texts are read from.
    String ProgramFile() const;

    String FProgramFile;
    String FCreditsPath;
    String FAgreementPath;
};
