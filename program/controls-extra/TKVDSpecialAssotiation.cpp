/*
 * Matches items to pictures by what they are rather than by extension. BuildAssociations turns the
 * parsed entries whose name is a known keyword into records, and ApplyAssociation later walks
 * those records in order and lets the first match replace the item's system icon. The build has to
 * come first, since an empty record list changes no item. A record may own a shell identifier,
 * which its destructor returns to the shell's allocator.
 */
#include "controls-extra/TKVDSpecialAssotiation.h"

#include "com/ShellItemData.h"
#include "controls-extra/AssociationNames.h"
#include "controls-extra/TKVDFileFilters.h"
#include "controls-extra/TKVDTBItem.h"
#include "vcl/TApplication.h"
#include "win/SpecialFolders.h"

stFileAssotiation::~stFileAssotiation()
{
    if (!ValuePIDL)
        return;
    LPMALLOC Malloc = nullptr;
    if (SHGetMalloc(&Malloc) == 0 && Malloc)
    {
        Malloc->Free(ValuePIDL);
        Malloc->Release();
    }
}

void TKVDSpecialAssotiation::BuildAssociations(TKVDFileFilters* Filters)
{
    Clear();
    if (!Filters)
        return;
    for (int I = 0; I < Filters->Count(); ++I)
    {
        const String& Name = Filters->Items(I)->Name;
        if (Name.empty())
            continue;
        for (std::size_t Position = 0; Position < AssociationNames.size(); ++Position)
        {
            const TKVDAssociationName& Keyword = AssociationNames[Position];
            if (Name != Keyword.Keyword)
                continue;
            auto Record = std::make_unique<stFileAssotiation>();
            Record->Name = Keyword.Keyword;
            // The position counts every entry, with or without a keyword: a keyword in the third
            // entry gets 2 even if the first two name none.
            Record->IconIndex = I;
            Record->Kind = Keyword.Kind;
            if (Keyword.Kind == 1)
                Record->Value = Keyword.Value;
            else if (Keyword.Kind == 2)
            {
                HWND Owner = Application ? Application->Handle() : nullptr;
                // A folder the shell can't locate still gets its record; the null identifier keeps
                // it from matching later.
                if (SHGetSpecialFolderLocation(Owner, Keyword.Value, &Record->ValuePIDL) != 0)
                    Record->ValuePIDL = nullptr;
            }
            FItems.push_back(std::move(Record));
            break;
        }
    }
    // Must stay after the loop, because removing entries earlier would shift the positions stored
    // as IconIndex.
    Filters->RemoveEmptyFilters();
}

void TKVDSpecialAssotiation::ApplyAssociation(TKVDTBItem* Item, IShellFolder* Folder) const
{
    if (!Item || Item->ShellIcon != 1)
        return;
    for (const std::unique_ptr<stFileAssotiation>& Record : FItems)
    {
        bool Match = false;
        switch (Record->Kind)
        {
        case -1:
            Match = Item->Name == "..";
            break;
        case -2:
            Match = Item->IsFolder != 0;
            break;
        case 1:
            if (Folder && Item->RelativePIDL)
            {
                SHDESCRIPTIONID Description;
                Match = SUCCEEDED(SHGetDataFromIDList(Folder, Item->RelativePIDL, SHGDFIL_DESCRIPTIONID, &Description,
                                                      sizeof Description)) &&
                        Description.dwDescriptionId == static_cast<DWORD>(Record->Value);
            }
            break;
        case 2:
            if (Folder && Record->ValuePIDL && Item->PIDL)
            {
                // The order is a signed 16-bit value in the low word, with 0 for equal, so a
                // failed call is ruled out first.
                const HRESULT Order = Folder->CompareIDs(0, Record->ValuePIDL, Item->PIDL);
                Match = SUCCEEDED(Order) && static_cast<short>(HRESULT_CODE(Order)) == 0;
            }
            break;
        default:
            break;
        }
        if (Match)
        {
            Item->ShellIcon = 0;
            Item->IconIndex = Record->IconIndex;
            return;
        }
    }
}
