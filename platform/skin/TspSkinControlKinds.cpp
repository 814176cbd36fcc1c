/*
 * Keeps the ordered table that links the type names of skin records to their record classes. Find
 * goes from a name to its entry, TypeNameOf from a record back to its name, and Register adds
 * further kinds to the ones the constructor lists. Both lookups scan from the front and stop at
 * the first match, so the position of an entry is part of its meaning, and TypeNames reports the
 * names in that same order.
 */
#include "skin/TspSkinControlKinds.h"

#include "skin/TspDataSkinAnimateControl.h"
#include "skin/TspDataSkinBevel.h"
#include "skin/TspDataSkinBitLabelControl.h"
#include "skin/TspDataSkinButtonControl.h"
#include "skin/TspDataSkinCheckListBox.h"
#include "skin/TspDataSkinCheckRadioControl.h"
#include "skin/TspDataSkinComboBox.h"
#include "skin/TspDataSkinControlBar.h"
#include "skin/TspDataSkinEditControl.h"
#include "skin/TspDataSkinExPanelControl.h"
#include "skin/TspDataSkinFrameGaugeControl.h"
#include "skin/TspDataSkinFrameRegulator.h"
#include "skin/TspDataSkinGaugeControl.h"
#include "skin/TspDataSkinGridControl.h"
#include "skin/TspDataSkinLabelControl.h"
#include "skin/TspDataSkinListBox.h"
#include "skin/TspDataSkinListView.h"
#include "skin/TspDataSkinMainMenuBar.h"
#include "skin/TspDataSkinMemoControl.h"
#include "skin/TspDataSkinMenuButtonControl.h"
#include "skin/TspDataSkinPanelControl.h"
#include "skin/TspDataSkinRichEdit.h"
#include "skin/TspDataSkinScrollBarControl.h"
#include "skin/TspDataSkinScrollBoxControl.h"
#include "skin/TspDataSkinSlider.h"
#include "skin/TspDataSkinSpinEditControl.h"
#include "skin/TspDataSkinSplitterControl.h"
#include "skin/TspDataSkinStdLabelControl.h"
#include "skin/TspDataSkinSwitchControl.h"
#include "skin/TspDataSkinTabControl.h"
#include "skin/TspDataSkinTrackBarControl.h"
#include "skin/TspDataSkinTreeView.h"
#include "skin/TspDataSkinUpDownControl.h"

TspSkinControlKinds& TspSkinControlKinds::Instance()
{
    // The table is built on the first call and then shared, so a kind registered through one
    // caller is seen by all later ones.
    static TspSkinControlKinds Kinds;
    return Kinds;
}

TspSkinControlKinds::TspSkinControlKinds()
{
    // The pack's own kinds in writing order: "menubutton" before "button", "memo" before "edit",
    // "checklistbox" before "listbox", each derived kind before its base.
    FKinds = {
        MakeSkinControlKind<TspDataSkinSlider>("slider"),
        MakeSkinControlKind<TspDataSkinBevel>("bevel"),
        MakeSkinControlKind<TspDataSkinPanelControl>("panel"),
        MakeSkinControlKind<TspDataSkinExPanelControl>("expanel"),
        MakeSkinControlKind<TspDataSkinMenuButtonControl>("menubutton"),
        MakeSkinControlKind<TspDataSkinButtonControl>("button"),
        MakeSkinControlKind<TspDataSkinCheckRadioControl>("checkradio"),
        MakeSkinControlKind<TspDataSkinGaugeControl>("gauge"),
        MakeSkinControlKind<TspDataSkinSplitterControl>("splitter"),
        MakeSkinControlKind<TspDataSkinTrackBarControl>("trackbar"),
        MakeSkinControlKind<TspDataSkinLabelControl>("label"),
        MakeSkinControlKind<TspDataSkinStdLabelControl>("stdlabel"),
        MakeSkinControlKind<TspDataSkinBitLabelControl>("bitlabel"),
        MakeSkinControlKind<TspDataSkinFrameRegulator>("frameregulator"),
        MakeSkinControlKind<TspDataSkinFrameGaugeControl>("framegauge"),
        MakeSkinControlKind<TspDataSkinAnimateControl>("animate"),
        MakeSkinControlKind<TspDataSkinUpDownControl>("updown"),
        MakeSkinControlKind<TspDataSkinSwitchControl>("switch"),
        MakeSkinControlKind<TspDataSkinGridControl>("grid"),
        MakeSkinControlKind<TspDataSkinTabControl>("tab"),
        MakeSkinControlKind<TspDataSkinMainMenuBar>("mainmenubar"),
        MakeSkinControlKind<TspDataSkinControlBar>("controlbar"),
        MakeSkinControlKind<TspDataSkinMemoControl>("memo"),
        MakeSkinControlKind<TspDataSkinEditControl>("edit"),
        MakeSkinControlKind<TspDataSkinCheckListBox>("checklistbox"),
        MakeSkinControlKind<TspDataSkinListBox>("listbox"),
        MakeSkinControlKind<TspDataSkinComboBox>("combobox"),
        MakeSkinControlKind<TspDataSkinScrollBarControl>("scrollbar"),
        MakeSkinControlKind<TspDataSkinSpinEditControl>("spinedit"),
        MakeSkinControlKind<TspDataSkinScrollBoxControl>("scrollbox"),
        MakeSkinControlKind<TspDataSkinTreeView>("treeview"),
        MakeSkinControlKind<TspDataSkinListView>("listview"),
        MakeSkinControlKind<TspDataSkinRichEdit>("richedit"),
    };
}

// Adds a kind just before the named one, or at the end when the name is empty or not found. A kind
// whose records also satisfy an existing entry must name that entry here, or TypeNameOf would stop
// at the older one. Registering before "button", for example, places the new kind between
// "menubutton" and "button".
void TspSkinControlKinds::Register(const TspSkinControlKind& Kind, const String& BeforeTypeName)
{
    // The first registration of a name stands: a second one is ignored without notice, and so
    // cannot replace a built-in kind.
    if (Find(Kind.TypeName))
        return;
    // Starting at the end makes appending the fallback for an unknown name.
    auto Where = FKinds.end();
    if (!BeforeTypeName.empty())
        for (auto It = FKinds.begin(); It != FKinds.end(); ++It)
            if (It->TypeName == BeforeTypeName)
            {
                Where = It;
                break;
            }
    FKinds.insert(Where, Kind);
}

const TspSkinControlKind* TspSkinControlKinds::Find(const String& TypeName) const
{
    for (const TspSkinControlKind& K : FKinds)
        if (K.TypeName == TypeName)
            return &K;
    return nullptr;
}

String TspSkinControlKinds::TypeNameOf(const TspDataSkinControl* Record) const
{
    // A record can satisfy more than one entry, and the earliest gives the name. This is why
    // derived kinds stand ahead of their bases: with "button" first, a menu button's record would
    // be named "button" and lose its own type when written under that name.
    for (const TspSkinControlKind& K : FKinds)
        if (K.IsKindOf(Record))
            return K.TypeName;
    // An empty name tells the caller that no entry recognises the record.
    return String();
}

std::vector<String> TspSkinControlKinds::TypeNames() const
{
    // The caller gets its own list, which does not follow kinds registered later.
    std::vector<String> Names;
    for (const TspSkinControlKind& K : FKinds)
        Names.push_back(K.TypeName);
    return Names;
}
