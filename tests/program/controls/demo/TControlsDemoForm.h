#pragma once
// A form with the skinned controls the windows place, with sample data: the volume and play bars
// on the screen skin, a bar with zoom strip, markers and fades, an overlay-style page of the
// graphic panel, the document view scrolling the installed credits, and a small form with its
// shadow from the form skin. The controls demo program shows it; a test renders it.

#include "vcl/TForm.h"

#include <string>

class TForm;
class TKVDDocumentView;
class TKVDFormShadow;
class TKVDMultyTrim;
class TQELGraphicPanel;
class TspSkinData;

class TControlsDemoForm : public TForm
{
public:
    // AppFolder: the installation folder (skins in "Skins/", the credits "About.rtf").
    TControlsDemoForm(TComponent* AOwner, const std::string& AppFolder);
    ~TControlsDemoForm() override;

    // Shows the small form with its shadow beside this one (after this one is shown).
    void ShowShadowForm();
    // Writes a picture of the small form over its shadow (on a light desktop) as PNG.
    bool SaveShadowPicture(const std::string& Path) const;

    TKVDMultyTrim* Volume = nullptr;
    TKVDMultyTrim* Play = nullptr;
    TKVDMultyTrim* Zoom = nullptr;
    TQELGraphicPanel* Page = nullptr;
    TKVDDocumentView* Credits = nullptr;
    TForm* ShadowForm = nullptr;
    TKVDFormShadow* Shadow = nullptr;

protected:
    void DoShow() override;

private:
    void BuildBars();
    void BuildPage();
    void BuildCredits(const std::string& AppFolder);
    void FilledBarChange(TObject* Sender);

    TspSkinData* FScreenSkin = nullptr;
    TspSkinData* FFormSkin = nullptr;
};
