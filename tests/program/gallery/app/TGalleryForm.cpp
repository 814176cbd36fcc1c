/*
 * Runs the gallery window, where a choice in the list or on the skin switch ends in BuildPage.
 * That deletes the old panel, makes a new one, lets the class's factory create the control and
 * hands it to the page builder. FPageClass and FSkinned are the state a page is built from, so
 * they are set before BuildPage is called.
 */
#include "TGalleryForm.h"

#include "GalleryPages.h"

#include "com/Apartment.h"
#include "controls/SkinDataKinds.h"
#include "skin/TspSkinData.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TCheckBox.h"
#include "vcl/TListBox.h"
#include "vcl/TPanel.h"
#include "vcl/TStringList.h"

#include <algorithm>

namespace
{
constexpr int GalleryListWidth = 190;
constexpr int GalleryMargin = 10;
} // namespace

TGalleryForm::TGalleryForm(TComponent* AOwner, const std::string& AppFolder) : TForm(AOwner), FAppFolder(AppFolder)
{
    // The catalogues' previews and presets are objects of the component runtime.
    FComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    RegisterQELSkinDataKinds();
    SetName("frmGallery");
    SetCaption("Control gallery");
    SetBorderStyle(bsSingle);
    SetBounds(60, 60, 800, 540);
    FFormSkin = new TspSkinData(this);
    FFormSkin->LoadFromCompressedFile(AppFolder + "/Skins/skin_main.ini");
    FClassNames = GalleryClassNames();

    FList = new TListBox(this);
    FList->SetParent(this);
    // The height leaves three margins and the 20 pixels of the switch: with a client height of 540
    // the list ends at 500 and the switch takes 510 to 530.
    FList->SetBounds(GalleryMargin, GalleryMargin, GalleryListWidth, ClientHeight() - 3 * GalleryMargin - 20);
    for (const String& Name : FClassNames)
        FList->Items()->Add(Name);
    FList->OnClick = Bind(this, &TGalleryForm::ListClick);

    FSkinSwitch = new TCheckBox(this);
    FSkinSwitch->SetParent(this);
    FSkinSwitch->SetCaption("Skin");
    FSkinSwitch->SetBounds(GalleryMargin, ClientHeight() - GalleryMargin - 20, GalleryListWidth, 20);
    // Set before OnClick is bound, so it cannot start a page build from within the constructor.
    FSkinSwitch->SetChecked(FSkinned);
    FSkinSwitch->OnClick = Bind(this, &TGalleryForm::SkinClick);

    if (!FClassNames.empty())
        ShowPage(FClassNames.front());
}

TGalleryForm::~TGalleryForm()
{
    // The page's controls release their objects while the runtime is still there.
    delete FPage;
    FPage = nullptr;
    // Balances a successful CoInitializeEx, including one that found the runtime already
    // initialised on this thread; after a failure there is nothing to undo.
    if (FComInitialized)
        CoUninitialize();
}

bool TGalleryForm::ShowPage(const String& ClassName)
{
    const auto It = std::find(FClassNames.begin(), FClassNames.end(), ClassName);
    if (It == FClassNames.end())
        return false;
    // Stored before the list selection moves, so a ListClick raised by that would find the class
    // already current and do nothing.
    FPageClass = ClassName;
    FList->SetItemIndex(static_cast<int>(It - FClassNames.begin()));
    BuildPage();
    return true;
}

void TGalleryForm::SetSkinned(bool Value)
{
    if (Value == FSkinned)
        return;
    // Stored before the check box changes, so a nested SkinClick would meet the equality test
    // above and return without a second build.
    FSkinned = Value;
    FSkinSwitch->SetChecked(Value);
    BuildPage();
}

void TGalleryForm::ListClick(TObject*)
{
    const int I = FList->ItemIndex();
    if (I >= 0 && I < static_cast<int>(FClassNames.size()) && FClassNames[I] != FPageClass)
        ShowPage(FClassNames[I]);
}

void TGalleryForm::SkinClick(TObject*)
{
    SetSkinned(FSkinSwitch->Checked());
}

void TGalleryForm::BuildPage()
{
    // The old page goes with everything on it.
    SetGalleryPageReady(nullptr);
    // The panel owns the factory's control and the samples, so FPageControl is dangling from here
    // until it is cleared.
    delete FPage;
    FPage = nullptr;
    FPageControl = nullptr;
    if (FPageClass.empty())
        return;
    FPage = new TPanel(this);
    FPage->SetParent(this);
    FPage->SetBevelOuter(bvNone);
    const int Left = 2 * GalleryMargin + GalleryListWidth;
    FPage->SetBounds(Left, GalleryMargin, ClientWidth() - Left - GalleryMargin, ClientHeight() - 2 * GalleryMargin);
    FPage->SetColor(FSkinned ? static_cast<TColor>(FFormSkin->SkinColors().cBtnFace) : clBtnFace);
    FPage->SetCaption("");

    const TComponentFactory Make = FindComponentClass(FPageClass);
    // An unknown class leaves an empty panel and a null FPageControl.
    if (!Make)
        return;
    FPageControl = Make(FPage);
    TGalleryContext Context{FPage, FSkinned ? FFormSkin : nullptr, FAppFolder};
    if (const TGalleryPageBuilder Build = FindGalleryPage(FPageClass))
        Build(FPageControl, Context);
    else if (auto* Control = dynamic_cast<TControl*>(FPageControl))
    {
        // A class without a sample page stands alone at a plain size.
        Control->SetParent(FPage);
        Control->SetBounds(20, 20, 300, 120);
    }
}
