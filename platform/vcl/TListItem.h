#pragma once
// One item of a list view: caption, sub-item texts (report view columns 1 and on), image, check
// box, selection and focus, and a pointer the program keeps with it.

#include "vcl/ListViewTypes.h"
#include "vcl/TPersistent.h"
#include "vcl/Types.h"

#include <memory>

class TListItems;
class TCustomListView;
class TStrings;
class TStringList;

class TListItem : public TPersistent
{
public:
    explicit TListItem(TListItems* AOwner);
    ~TListItem() override;

    TListItems* Owner() const { return FOwner; }
    TCustomListView* ListView() const;
    int Index() const;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    // Texts of the report view's columns 1, 2, ...
    TStrings* SubItems() const;
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value);
    bool Focused() const { return FFocused; }
    void SetFocused(bool Value);

    // Scrolls the view so that the item shows (wholly, or at least partly with PartialOK).
    void MakeVisible(bool PartialOK);
    // Starts editing the caption in place; false when the view refuses (OnEditing, ReadOnly).
    bool EditCaption();
    void CancelEdit();
    // A part of the item in the view's client coordinates.
    TRect DisplayRect(TDisplayCode Code) const;
    // Removes the item from its list and frees it.
    void Delete();
    // Repaints the item.
    void Update();

    void Assign(TPersistent* Source) override;

private:
    friend class TCustomListView;
    friend class TListItems;
    void SubItemsChanged(TObject* Sender);

    TListItems* FOwner;
    String FCaption;
    std::unique_ptr<TStringList> FSubItems;
    int FImageIndex = -1;
    bool FChecked = false;
    bool FSelected = false;
    bool FFocused = false;
    void* FData = nullptr;
    mutable int FIndex = -1;
};
