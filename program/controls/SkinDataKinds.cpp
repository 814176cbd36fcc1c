/*
 * Fills the skin's shared kind table with the record classes of this control set, each under the
 * word that names it. The word and the class are tied together by MakeSkinControlKind, and
 * Register puts the pair into the one TspSkinControlKinds instance. Three groups go in one after
 * the other: kinds that need a place ahead of the "slider" entry, one tied to "treeview", and the
 * rest, whose place does not matter to the entries already there.
 */
#include "controls/SkinDataKinds.h"

#include "controls/TKVDBoundlessSliderSkinData.h"
#include "controls/TKVDDeviceSkinData.h"
#include "controls/TKVDDiskInfoSkinData.h"
#include "controls/TKVDDiskInfoViewSkinData.h"
#include "controls/TKVDExtTreeViewSkinData.h"
#include "controls/TKVDFormShadowSkinData.h"
#include "controls/TKVDMaskSpinSkinData.h"
#include "controls/TKVDMultyTrimSkinData.h"
#include "controls/TKVDPanelListViewSkinData.h"
#include "controls/TKVDRelationTVSkinData.h"
#include "controls/TKVDSimpleDiagramSkinData.h"
#include "controls/TKVDStoryBoardSkinData.h"
#include "controls/TKVDThumbnailBrowserData.h"
#include "controls/TKVDTraffGraphicSkinData.h"
#include "controls/TKVDTreeComboBoxSkinData.h"
#include "controls/TKVDTreeViewSkinData.h"
#include "controls/TQELAudioSelectionSkinData.h"
#include "controls/TQELEnvelopeSkinData.h"
#include "controls/TQELGroupLineSkinData.h"
#include "controls/TQELLineSkinData.h"
#include "controls/TQELScaleSliderSkinData.h"
#include "controls/TQELScaleSliderSkinData3.h"
#include "controls/TQELSelectionSkinData.h"
#include "controls/TQELSliderSkinData.h"
#include "controls/TQELTimelineSkinData.h"
#include "skin/TspSkinControlKinds.h"

void RegisterQELSkinDataKinds()
{
    TspSkinControlKinds& Kinds = TspSkinControlKinds::Instance();
    // Writing tests a record against the kinds in table order, so every derived kind stands
    // before its base: "multytrim" before the pack's "trackbar", "maskspin" before "edit",
    // "exttreeview" before "treeview", the selection family before "selection".
    const TspSkinControlKind BeforePack[] = {
        MakeSkinControlKind<TQELTimelineSkinData>("timeline"),
        MakeSkinControlKind<TQELEnvelopeSkinData>("envelope"),
        MakeSkinControlKind<TKVDMaskSpinSkinData>("maskspin"),
        MakeSkinControlKind<TKVDTraffGraphicSkinData>("traffgraphic"),
        MakeSkinControlKind<TKVDStoryBoardSkinData>("storyboard"),
        MakeSkinControlKind<TKVDDeviceSkinData>("videodevice"),
        MakeSkinControlKind<TKVDRelationTVSkinData>("relationTV"),
        MakeSkinControlKind<TKVDDiskInfoViewSkinData>("diskinfoview"),
        MakeSkinControlKind<TKVDThumbnailBrowserData>("thumbnailbrowser"),
        MakeSkinControlKind<TKVDMultyTrimSkinData>("multytrim"),
        MakeSkinControlKind<TKVDDiskInfoSkinData>("diskinfo"),
        MakeSkinControlKind<TQELScaleSliderSkinData3>("scaleslider3"),
        MakeSkinControlKind<TQELScaleSliderSkinData>("scaleslider"),
        MakeSkinControlKind<TQELAudioSelectionSkinData>("audioselection"),
        MakeSkinControlKind<TQELGroupLineSkinData>("groupline"),
        MakeSkinControlKind<TKVDFormShadowSkinData>("formshadow"),
        MakeSkinControlKind<TQELLineSkinData>("line"),
        MakeSkinControlKind<TQELSelectionSkinData>("selection"),
    };
    // The order inside the array counts as well as the anchor: a derived record also passes the
    // test for its base, so with the base first it would be written under the base's word. A new
    // kind goes above any kind here that its class derives from.
    for (const TspSkinControlKind& Kind : BeforePack)
        Kinds.Register(Kind, "slider");
    // Go by the word, not the class name: "exttreeview" belongs to TKVDTreeViewSkinData, while
    // TKVDExtTreeViewSkinData is listed below as "kvdtreeview". Skins hold the words, so changing
    // one cuts off the skins that use it.
    Kinds.Register(MakeSkinControlKind<TKVDTreeViewSkinData>("exttreeview"), "treeview");
    const TspSkinControlKind AfterPack[] = {
        MakeSkinControlKind<TKVDBoundlessSliderSkinData>("boundlessslider"),
        MakeSkinControlKind<TQELSliderSkinData>("qelslider"),
        MakeSkinControlKind<TKVDPanelListViewSkinData>("panellistview"),
        MakeSkinControlKind<TKVDSimpleDiagramSkinData>("simplediagram"),
        MakeSkinControlKind<TKVDExtTreeViewSkinData>("kvdtreeview"),
        MakeSkinControlKind<TKVDTreeComboBoxSkinData>("treecombobox"),
    };
    // No anchor is given, so these rely on no earlier entry being a base that would claim their
    // records first.
    for (const TspSkinControlKind& Kind : AfterPack)
        Kinds.Register(Kind);
}
