#pragma once
// The gallery's window: the classes of the palette page on the left, the sample page of the chosen
// class on the right, and the skin switch under the list. A page is built anew whenever the class
// or the switch changes: the class's registered factory makes the control, its page builder gives
// it sample data. The gallery program shows it; a test renders each page.

#include "vcl/TForm.h"

#include <string>
#include <vector>

class TCheckBox;
class TListBox;
class TPanel;
class TspSkinData;

class TGalleryForm : public TForm
{
public:
    // AppFolder: the installation folder (the form skin in "Skins/skin_main.ini").
    TGalleryForm(TComponent* AOwner, const std::string& AppFolder);
    ~TGalleryForm() override;

    const std::vector<String>& ClassNames() const { return FClassNames; }
    // Builds the page of a class shown in the list; false (and nothing changes) for any other name.
    bool ShowPage(const String& ClassName);
    const String& PageClass() const { return FPageClass; }
    // The page's panel and the control the class's factory made for it (null before a page).
    TPanel* Page() const { return FPage; }
    TComponent* PageControl() const { return FPageControl; }

    bool Skinned() const { return FSkinned; }
    // The skin switch: rebuilds the current page with the form skin or without a skin.
    void SetSkinned(bool Value);
    TspSkinData* FormSkin() const { return FFormSkin; }

private:
    void ListClick(TObject* Sender);
    void SkinClick(TObject* Sender);
    void BuildPage();

    std::string FAppFolder;
    std::vector<String> FClassNames;
    TspSkinData* FFormSkin = nullptr;
    TListBox* FList = nullptr;
    TCheckBox* FSkinSwitch = nullptr;
    TPanel* FPage = nullptr;
    TComponent* FPageControl = nullptr;
    String FPageClass;
    bool FSkinned = true;
    bool FComInitialized = false;
};
