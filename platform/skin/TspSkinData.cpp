/*
 * Holds one loaded skin (text, pictures, colours, areas, control records) and tells its observers
 * when it is replaced. The loading paths end in LoadSkin or ClearAll, and both work between
 * BeginChange and EndChange: observers first hear that the old skin is going while its records
 * still exist, then that the new state is ready. FEmpty is set during that span, so
 * GetControlIndex finds nothing in a half-built list. Saving writes colours and records into a
 * copy of the text and packs it with the pictures.
 */
#include "skin/TspSkinData.h"

#include "skin/SkinIniValues.h"
#include "skin/TspCompressedStoredSkin.h"
#include "skin/TspDataSkinControl.h"
#include "skin/TspDataSkinFormFrame.h"
#include "skin/TspDataSkinHint.h"
#include "skin/TspDataSkinMenuItem.h"
#include "skin/TspDataSkinPopupWindow.h"
#include "skin/TspSkinControlKinds.h"
#include "skin/TspSkinDataObserver.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TMemIniFile.h"
#include "vcl/TStringList.h"

#include <algorithm>

namespace
{
const char* const ControlsSection = "SKINCONTROLS";
const char* const AreasSection = "AREAS";

// Gives null when the skin has no such section, so users of these parts must allow for a missing
// one.
template <class T>
std::unique_ptr<T> ReadObject(TCustomIniFile* Ini, const char* Section)
{
    if (!Ini->SectionExists(Section))
        return nullptr;
    auto Object = std::make_unique<T>(Section);
    Object->LoadFromFile(Ini);
    return Object;
}
} // namespace

TspSkinData::TspSkinData(TComponent* AOwner) : TComponent(AOwner), FSkinIni(std::make_unique<TMemIniFile>("")) {}

TspSkinData::~TspSkinData()
{
    if (FCompressedStoredSkin)
        FCompressedStoredSkin->RemoveFreeNotification(this);
}

// The pointer leads into FPictures and holds only until the next LoadSkin or ClearAll.
const TspSkinPicture* TspSkinData::Picture(int Index) const
{
    if (Index < 0 || Index >= PictureCount())
        return nullptr;
    return &FPictures[static_cast<size_t>(Index)];
}

// Names compare without regard to case, unlike control names in GetControlIndex; of equal names
// the first wins.
int TspSkinData::GetAreaIndex(const String& Name) const
{
    for (size_t I = 0; I < FAreas.size(); ++I)
        if (SameText(FAreas[I].first, Name))
            return static_cast<int>(I);
    return -1;
}

// R stays as it was when the area is unknown, so a caller can preset a fallback.
bool TspSkinData::GetAreaRect(const String& Name, RECT& R) const
{
    const int I = GetAreaIndex(Name);
    if (I < 0)
        return false;
    R = FAreas[static_cast<size_t>(I)].second;
    return true;
}

TspDataSkinControl* TspSkinData::CtrlList(int Index) const
{
    if (Index < 0 || Index >= CtrlCount())
        return nullptr;
    return FCtrlList[static_cast<size_t>(Index)].get();
}

int TspSkinData::GetControlIndex(const String& Name) const
{
    if (FEmpty)
        return -1;
    for (size_t I = 0; I < FCtrlList.size(); ++I)
        if (FCtrlList[I]->IDName == Name)
            return static_cast<int>(I);
    return -1;
}

// Entries are numbered from 0 and split at the first colon: "ok:button" asks for a record "ok" of
// type "button". Missing entries, entries without a colon and unknown types are skipped, so a
// record's index in the list may be lower than its entry number.
void TspSkinData::ReadCtrls(TCustomIniFile* IniFile)
{
    const TspSkinControlKinds& Kinds = TspSkinControlKinds::Instance();
    const int Count = IniFile->ReadInteger(ControlsSection, "count", 0);
    for (int I = 0; I < Count; ++I)
    {
        const String Entry = IniFile->ReadString(ControlsSection, IntToStr(I), String());
        const size_t Colon = Entry.find(':');
        if (Colon == String::npos)
            continue;
        const TspSkinControlKind* Kind = Kinds.Find(Entry.substr(Colon + 1));
        if (!Kind)
            continue;
        std::unique_ptr<TspDataSkinControl> Record = Kind->Create(Entry.substr(0, Colon));
        Record->LoadFromFile(IniFile);
        FCtrlList.push_back(std::move(Record));
    }
}

void TspSkinData::WriteCtrls(TCustomIniFile* IniFile)
{
    const TspSkinControlKinds& Kinds = TspSkinControlKinds::Instance();
    // The old entries go first: when loading skipped some, the list is shorter and stale numbers
    // would remain beyond the new count.
    IniFile->EraseSection(ControlsSection);
    IniFile->WriteInteger(ControlsSection, "count", CtrlCount());
    for (size_t I = 0; I < FCtrlList.size(); ++I)
    {
        TspDataSkinControl* Record = FCtrlList[I].get();
        IniFile->WriteString(ControlsSection, IntToStr(static_cast<int>(I)),
                             Record->IDName + ":" + Kinds.TypeNameOf(Record));
        Record->SaveToFile(IniFile);
    }
}

// Takes ownership of the record. Observers are not told, so controls already showing the skin do
// not hear of it from here.
void TspSkinData::AddCtrl(std::unique_ptr<TspDataSkinControl> Record)
{
    FCtrlList.push_back(std::move(Record));
}

// Observers are not owned and must leave through RemoveObserver before they are destroyed. A
// repeated registration is ignored, so each is told once per change.
void TspSkinData::AddObserver(TspSkinDataObserver* Observer)
{
    if (Observer && std::find(FObservers.begin(), FObservers.end(), Observer) == FObservers.end())
        FObservers.push_back(Observer);
}

void TspSkinData::RemoveObserver(TspSkinDataObserver* Observer)
{
    FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), Observer), FObservers.end());
}

void TspSkinData::BeginChange()
{
    FEmpty = true;
    // A copy: a control may leave the list while it hears of the change.
    const std::vector<TspSkinDataObserver*> Observers = FObservers;
    // The check against the live list keeps an observer that has just left from being called
    // through the copy.
    for (TspSkinDataObserver* O : Observers)
        if (std::find(FObservers.begin(), FObservers.end(), O) != FObservers.end())
            O->BeforeChangeSkinData();
}

void TspSkinData::EndChange()
{
    const std::vector<TspSkinDataObserver*> Observers = FObservers;
    for (TspSkinDataObserver* O : Observers)
        if (std::find(FObservers.begin(), FObservers.end(), O) != FObservers.end())
            O->ChangeSkinData();
}

void TspSkinData::LoadSkin(const String& SkinText, const std::vector<TspSkinPicture>& Pictures)
{
    BeginChange();
    FCtrlList.clear();
    FSkinIni->SetText(SkinText);
    FPictures = Pictures;
    FSkinColors.LoadFromFile(FSkinIni.get());
    FAreas.clear();
    TStringList Names;
    FSkinIni->ReadSection(AreasSection, &Names);
    for (int I = 0; I < Names.Count(); ++I)
        FAreas.emplace_back(Names[I], ReadRect(FSkinIni.get(), AreasSection, Names[I]));
    FFormFrame = ReadObject<TspDataSkinFormFrame>(FSkinIni.get(), "FORMINFO");
    FPopupWindow = ReadObject<TspDataSkinPopupWindow>(FSkinIni.get(), "POPUPWINDOW");
    FMenuItem = ReadObject<TspDataSkinMenuItem>(FSkinIni.get(), "MENUITEM");
    FHint = ReadObject<TspDataSkinHint>(FSkinIni.get(), "HINT");
    ReadCtrls(FSkinIni.get());
    // Cleared before EndChange, so that observers looking up their records in ChangeSkinData find
    // them.
    FEmpty = false;
    EndChange();
}

void TspSkinData::LoadFromCompressedFile(const String& FileName)
{
    TspCompressedStoredSkin Stored(nullptr);
    Stored.LoadFromCompressedFile(FileName);
    LoadCompressedStoredSkin(&Stored);
}

void TspSkinData::LoadCompressedStoredSkin(const TspCompressedStoredSkin* StoredSkin)
{
    if (!StoredSkin || StoredSkin->Empty())
    {
        ClearAll();
        return;
    }
    LoadSkin(StoredSkin->SkinText(), StoredSkin->Pictures());
}

void TspSkinData::SaveToCompressedFile(const String& FileName)
{
    TMemIniFile Ini("");
    // Working on a copy leaves FSkinIni as it was loaded. Areas and the form, popup, menu and hint
    // sections are carried over in its text, for only the colours and control records are written
    // from their objects.
    Ini.SetText(FSkinIni->Text());
    FSkinColors.SaveToFile(&Ini);
    WriteCtrls(&Ini);
    TspCompressedStoredSkin Stored(nullptr);
    Stored.SetSkin(Ini.Text(), FPictures);
    Stored.SaveToCompressedFile(FileName);
}

// There is no early exit for the same object: setting it again reloads the skin from it. Null
// clears the skin.
void TspSkinData::SetCompressedStoredSkin(TspCompressedStoredSkin* Value)
{
    if (FCompressedStoredSkin)
        FCompressedStoredSkin->RemoveFreeNotification(this);
    FCompressedStoredSkin = Value;
    if (Value)
        Value->FreeNotification(this);
    LoadCompressedStoredSkin(Value);
}

// FEmpty stays true afterwards, unlike after LoadSkin. EndChange still runs, so that observers can
// drop the look of the old skin.
void TspSkinData::ClearAll()
{
    BeginChange();
    FCtrlList.clear();
    FSkinIni->Clear();
    FPictures.clear();
    FSkinColors.SetDefaults();
    FAreas.clear();
    FFormFrame.reset();
    FPopupWindow.reset();
    FMenuItem.reset();
    FHint.reset();
    EndChange();
}

void TspSkinData::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Only the pointer goes. The skin loaded from that object stays in use, since LoadSkin filled
    // this object's own members.
    if (Operation == opRemove && AComponent == FCompressedStoredSkin)
        FCompressedStoredSkin = nullptr;
}
