#pragma once
// A skin: the skin text in ini form, its pictures, its colour set ("SKINCOLORS"), its named areas
// ("AREAS": area name = left,top,right,bottom), the skin objects of the form frame ("FORMINFO"),
// popup menus ("POPUPWINDOW", "MENUITEM") and hint ("HINT"), and the records of its controls
// listed in "SKINCONTROLS" ("count", then "0", "1", ... = record name ":" type name).
//
// Loading a skin: mark the skin empty, tell the controls it is about to change, free the records,
// read pictures, colours, areas, objects and last the control records, clear the empty mark and
// tell the controls it has changed (ChangeSkinData). Used on the user-interface thread only.

#include "skin/TspSkinColors.h"
#include "skin/TspSkinPicture.h"
#include "vcl/TComponent.h"
#include "win/WinTypes.h"

#include <memory>
#include <vector>

class TCustomIniFile;
class TMemIniFile;
class TspCompressedStoredSkin;
class TspDataSkinControl;
class TspDataSkinFormFrame;
class TspDataSkinHint;
class TspDataSkinMenuItem;
class TspDataSkinPopupWindow;
class TspSkinDataObserver;

class TspSkinData : public TComponent
{
public:
    explicit TspSkinData(TComponent* AOwner);
    ~TspSkinData() override;

    // True while no skin is loaded, after ClearAll and during a load.
    bool Empty() const { return FEmpty; }

    // Loads a skin archive (see SkinArchive.h). A file that cannot be used raises EspSkinError
    // and the skin loaded so far stays as it was.
    void LoadFromCompressedFile(const String& FileName);
    // Writes the skin as it stands: text with colours and control records written back.
    void SaveToCompressedFile(const String& FileName);
    // Takes the skin held by a stored skin and keeps the link: the skin reloads when the stored
    // skin is loaded again through this skin data. Null clears the skin.
    void SetCompressedStoredSkin(TspCompressedStoredSkin* Value);
    TspCompressedStoredSkin* CompressedStoredSkin() const { return FCompressedStoredSkin; }
    // Loads the skin of a stored skin (takes a copy).
    void LoadCompressedStoredSkin(const TspCompressedStoredSkin* StoredSkin);
    // Frees records, pictures and text; the skin is empty until the next load.
    void ClearAll();

    // The skin text.
    TMemIniFile* SkinIni() const { return FSkinIni.get(); }

    int PictureCount() const { return static_cast<int>(FPictures.size()); }
    // Null outside 0..PictureCount-1.
    const TspSkinPicture* Picture(int Index) const;

    const TspSkinColors& SkinColors() const { return FSkinColors; }

    int AreaCount() const { return static_cast<int>(FAreas.size()); }
    // Position of the area of that name (letter case ignored), or -1.
    int GetAreaIndex(const String& Name) const;
    // The area's rectangle; false when there is no such area.
    bool GetAreaRect(const String& Name, RECT& R) const;

    // Skin objects; null when the skin has no such section.
    TspDataSkinFormFrame* FormFrame() const { return FFormFrame.get(); }
    TspDataSkinPopupWindow* PopupWindow() const { return FPopupWindow.get(); }
    TspDataSkinMenuItem* MenuItem() const { return FMenuItem.get(); }
    TspDataSkinHint* Hint() const { return FHint.get(); }

    // The control records in list order.
    int CtrlCount() const { return static_cast<int>(FCtrlList.size()); }
    TspDataSkinControl* CtrlList(int Index) const;
    // Position of the first record whose name equals Name exactly; -1 when there is none or the
    // skin is empty.
    int GetControlIndex(const String& Name) const;
    // Appends the records listed in "SKINCONTROLS" of the ini store and loads each from it.
    void ReadCtrls(TCustomIniFile* IniFile);
    // Rewrites "SKINCONTROLS" and every record's section from the control list.
    void WriteCtrls(TCustomIniFile* IniFile);
    // Appends a record (the skin owns it); for tools that build a skin.
    void AddCtrl(std::unique_ptr<TspDataSkinControl> Record);

    // Skinned controls register here to hear of skin changes.
    void AddObserver(TspSkinDataObserver* Observer);
    void RemoveObserver(TspSkinDataObserver* Observer);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void LoadSkin(const String& SkinText, const std::vector<TspSkinPicture>& Pictures);
    void BeginChange();
    void EndChange();

    bool FEmpty = true;
    std::unique_ptr<TMemIniFile> FSkinIni;
    std::vector<TspSkinPicture> FPictures;
    TspSkinColors FSkinColors;
    std::vector<std::pair<String, RECT>> FAreas;
    std::unique_ptr<TspDataSkinFormFrame> FFormFrame;
    std::unique_ptr<TspDataSkinPopupWindow> FPopupWindow;
    std::unique_ptr<TspDataSkinMenuItem> FMenuItem;
    std::unique_ptr<TspDataSkinHint> FHint;
    std::vector<std::unique_ptr<TspDataSkinControl>> FCtrlList;
    std::vector<TspSkinDataObserver*> FObservers;
    TspCompressedStoredSkin* FCompressedStoredSkin = nullptr;
};
