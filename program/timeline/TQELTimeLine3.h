/*
 * Acts as a facade over a container and a ruler. Many getters keep no copy of the property: they
 * ask the container on each call and return a neutral value while it is null, whereas other
 * settings live in the timeline's own fields. Handlers travel the other way: assigning one through
 * the wrapper template stores it in the timeline and then calls SetContainerEvent, so the
 * container works from copies. Layout and scroll state stay private and are exposed read-only.
 */
#pragma once
// The complete multi-track timeline editor a form places: it owns a line container, hosts the
// ruler the form assigns to Scale, owns a horizontal and a vertical skinned scroll bar and a row
// of head buttons (zoom in, zoom out, zoom to all), lays them out, keeps the horizontal bar and the
// ruler's view in step, answers the parameter and colour questions of the container, its items and
// the ruler, and hands its published events to the container, which raises them with the timeline
// as Sender. Construction, layout, bars, buttons and forwarding are in TQELTimeLine3.cpp; the two
// queries in TQELTimeLine3Query.cpp.

#include "timeline/TQELLineContainer3.h"
#include "timeline/TQELScaleSlider3.h"

#include <memory>
#include <vector>

// Names alone are enough for the pointers below. Code that calls into these classes, or destroys a
// TStringList, has to include their own headers.
class TCustomImageList;
class TStringList;
class TspSkinButton;
class TspSkinScrollBar;
class TQELTimelineSkinData;
class TQELTimeLine3;

using TQELButtonClickEvent = TClosure<void(TObject* Sender, int Index)>;

// An event of the timeline that the container raises: assigning it copies the whole set into the
// container again.
template <class E>
class TQELForwardedEvent
{
public:
    // Only stores the pointer. The wrappers are built while the timeline is still under
    // construction and before its private fields such as FContainer have been initialised, so
    // nothing may be called on Owner here.
    explicit TQELForwardedEvent(TQELTimeLine3* Owner) : FOwner(Owner) {}
    TQELForwardedEvent& operator=(const E& Value);
    // Clearing goes through the assignment above with an empty closure, so the container is
    // updated on removal of a handler too, not just on setting one.
    TQELForwardedEvent& operator=(std::nullptr_t) { return *this = E(); }
    // Returns the stored handler without calling it. Raising the event takes a second pair of
    // parentheses with the arguments, after a test with operator bool.
    const E& operator()() const { return FValue; }
    explicit operator bool() const { return static_cast<bool>(FValue); }

private:
    TQELTimeLine3* FOwner;
    E FValue;
};

class TQELTimeLine3 : public TspSkinCustomControl
{
public:
    explicit TQELTimeLine3(TComponent* AOwner);
    // Has to be defined where TStringList is a complete type, since destroying FButtonHint deletes
    // one and this header only forward-declares it.
    ~TQELTimeLine3() override;

    TQELLineContainer3* Container() const { return FContainer; }
    TspSkinScrollBar* VScrollBar() const { return FVScrollBar; }
    TspSkinScrollBar* HScrollBar() const { return FHScrollBar; }
    // A reference to the live vector, not a snapshot. Callers can change the buttons but not the
    // list, and should not hold iterators across a change of the button count.
    const std::vector<TspSkinButton*>& Buttons() const { return FButtons; }

    // Properties.
    TQELScaleSlider3* Scale() const { return FScale; }
    void SetScale(TQELScaleSlider3* Value);
    void SetSkinData(TspSkinData* Value) override;
    void SetDrawMoveRectIfSelectChange(bool V);
    void SetUseLBoundWhenMoveSelection(bool V);
    void SetUseRBoundWhenMoveSelection(bool V);
    bool FullCursor() const { return FFullCursor; }
    void SetFullCursor(bool V);
    bool FullSelBound() const { return FFullSelBound; }
    void SetMovedMarker(bool V);
    // Read from the container each time, so there is no second copy to keep in step. While the
    // container is null the result is a fixed fallback, here false, which does not reflect a value
    // set earlier.
    bool ReindexSelection() const { return FContainer ? FContainer->GetReindexSelection() : false; }
    void SetReindexSelection(bool V);
    void SetEnabled(bool Value) override;
    // Measures the container, not this control: the timeline's own Width() is a different figure.
    int TLClientWidth() const { return FContainer ? FContainer->Width() : 0; }
    int TLClientHeight() const { return FContainer ? FContainer->Height() : 0; }
    int HeadWidth() const { return FContainer ? FContainer->GetLineHeaderWidth() : 0; }
    void SetHeadWidth(int V);
    // A plain public field with no setter: writing it triggers no relayout or redraw by itself.
    // ScrollByPixel below behaves the same way.
    int AlignInterval = 0;
    TQELTLLineHeadType HeadStyle() const { return FContainer ? FContainer->GetHeadStyle() : lhtNone; }
    void SetHeadStyle(TQELTLLineHeadType V);
    // Reports the stored number, not FButtons.size(); a change to either has to keep the other in
    // agreement.
    int ButtonCount() const { return FButtonCount; }
    void SetButtonCount(int N);
    // Lends the list out; the timeline keeps ownership through a unique_ptr, so callers must not
    // delete it.
    TStringList* ButtonHint() const { return FButtonHint.get(); }
    // Has the shape of a notification, taking a Sender and not a new list. Hints are edited
    // through the list that ButtonHint returns.
    void SetButtonHint(TObject* Sender);
    int LineHeight() const { return FContainer ? FContainer->GetLineHeight() : 0; }
    void SetLineHeight(int V);
    int GroupHeight() const { return FContainer ? FContainer->GetGroupHeigh() : 0; }
    void SetGroupHeight(int V);
    int FixedLines() const { return FContainer ? FContainer->GetFixedLines() : 0; }
    void SetFixedLines(int V);
    float TransparentCrossSelection() const { return FContainer ? FContainer->GetTransparent() : 1.0f; }
    void SetTransparentCrossSelection(float V);
    String TLCaption() const { return FContainer ? FContainer->GetContainerCaption() : String(); }
    void SetTLCaption(const String& V);
    TKVDAlignStyle TLTextAlign() const { return FTLTextAlign; }
    void SetTLTextAlign(TKVDAlignStyle V);
    bool ResizeLine() const { return FResizeLine; }
    void SetResizeLine(bool V);
    // The fallback here is true, matching neither zero nor false as in the neighbouring getters,
    // so code running before the container exists sees the restriction as switched on.
    bool MoveOnlySelectedObject() const { return FContainer ? FContainer->GetMoveOnlySelectedObject() : true; }
    void SetMoveOnlySelectedObject(bool V);
    bool ScrollByPixel = true;
    bool AlignToCursor() const { return FAlignToCursor; }
    void SetAlignToCursor(bool V);
    TQELTLScrollVisible ShowVScrol() const { return FShowVScrol; }
    void SetShowVScrol(TQELTLScrollVisible V);
    TQELTLScrollVisible ShowHScrol() const { return FShowHScrol; }
    void SetShowHScrol(TQELTLScrollVisible V);
    TQELTLSuperposition Superposition() const { return FSuperposition; }
    void SetSuperposition(TQELTLSuperposition V);
    int Paragraph() const { return FContainer ? FContainer->GetLeftParagraph() : 0; }
    void SetParagraph(int V);
    void SetTLShowHint(bool V);
    void SetTLFont(TFont* V);
    TCustomImageList* ImageList() const { return FImageList; }
    void SetImageList(TCustomImageList* V);

    // Operations forwarded to the container (those needing a ruler do nothing without one).
    TQELLineGroup3* AddGroup();
    TQELLineGroup3* InsertGroup(int Index);
    void InsertGroup(int Index, TQELLineGroup3* Group);
    // A literal 0 as first argument selects this overload, because it is exactly an int; only a
    // typed pointer or nullptr reaches the one taking a group.
    void DeleteGroup(int Index, bool WithLines);
    void DeleteGroup(TQELLineGroup3* Group, bool WithLines);
    TQELLine3* AddLine(TQELLineGroup3* Group);
    TQELLine3* InsertLine(TQELLineGroup3* Group, int Index);
    void InsertLine(TQELLineGroup3* Group, int Index, TQELLine3* Line);
    void DeleteLine(int Index);
    void DeleteLine(TQELLine3* Line);
    int AddLineToGroup(int LineIndex, int GroupIndex);
    // MoveLine(Line, 0, 2) resolves to this version and means group index 0, not a null group. The
    // two-argument form further down takes no group at all.
    void MoveLine(TQELLine3* Line, int GroupIndex, int Index);
    void MoveLine(TQELLine3* Line, TQELLineGroup3* Group, int Index);
    void MoveLine(TQELLine3* Line, int Index);
    void MoveGroup(TQELLineGroup3* Group, int Index);
    void MoveSelection(TQELSelection3* Selection, TQELLine3* Line, int Index);
    void CheckDragSelection(TQELDragDrop3& Record);
    // Start and End are non-const references, so the caller must pass double variables and read
    // them again afterwards, as the call may have adjusted them.
    int CheckDragSelection(double& Start, double& End, TQELLine3* Line, int Key);
    // Takes whole numbers, unlike the double bounds of CheckDragSelection: passing 12.9 straight
    // in silently becomes 12, so round first where that matters.
    void DrawDropRect(TQELLine3* Line, int Start, int End);
    TQELDrawItem3* GetObjectByCoordinate(int X, int Y) const;
    void GetOjectsListByCoordinate(int X, int Y, std::vector<TQELObjectEntry>* List) const;
    // Gives 0 without a container, so a loop bounded by this count never reaches GetItems, which
    // would return null then.
    int GetItemCount() const { return FContainer ? FContainer->ItemCount() : 0; }
    TQELBaseLine3* GetItems(int I) const { return FContainer ? FContainer->Item(I) : nullptr; }
    int GetLineCount() const { return FContainer ? FContainer->GetLineCount() : 0; }
    int GetGroupCount() const { return FContainer ? FContainer->GetGroupCount() : 0; }
    // Delegates to FixedLines, so the property and the function form cannot give different
    // answers.
    int GetFixedLines() const { return FixedLines(); }
    TQELLine3* GetActivedLine() const { return FContainer ? FContainer->GetActivedLine() : nullptr; }
    TQELLineGroup3* GetActivedGroup() const { return FContainer ? FContainer->GetActivedGroup() : nullptr; }
    TQELSelection3* GetSelectSelection() const { return FContainer ? FContainer->GetSelectSelection() : nullptr; }
    TQELLine3* GetLines(int I) const { return FContainer ? FContainer->GetLine(I) : nullptr; }
    TQELLineGroup3* GetGroup(int I) const { return FContainer ? FContainer->GetGroup(I) : nullptr; }
    TQELBaseLine3* GetNextVisibleItem(TQELBaseLine3* Item) const;
    TQELBaseLine3* GetPreviousVisibleItem(TQELBaseLine3* Item) const;
    int GetVSmallChange() const;
    int GetVLargeChange() const;
    double GetMoveCursorPos() const;
    void RedrawLines(bool Full);
    void FullRedrawLines();
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    void ZoomIn();
    void ZoomOut();
    void ZoomFull();
    void BeginMoveCursor();
    void EndMoveCursor();
    void DrawMoveCursor(double Position);
    // One double carries the answer for every Kind, so a caller wanting a whole number or a flag
    // has to convert it.
    double GetParentParametr(TQELTLIntParam3 Kind, double Value);
    TColor GetParentColor(TQELTLIntColorParam3 Kind, int Index);

    // The layout of head row, container and bars; run after every change that moves them.
    void IsHeadChange();
    void SetHScrolParameter();
    void HScrollChange(TObject* Sender);
    void ChangeArea(bool ZoomChanged);
    void ChangeFullLine(bool Value);
    void VertScrollBarCreate();
    void LineHeaderChange(TObject* Sender, long DeviceNum);
    // Runs on each assignment to a forwarded event: setting three handlers copies the set three
    // times. It can be reached while FContainer is still null, and the handlers then remain stored
    // in the wrappers for a later call.
    void SetContainerEvent();
    bool LayoutDirty() const { return FLayoutDirty; }
    bool ScrollSync() const { return FScrollSync; }
    int LastHScrollPos() const { return FLastHScrollPos; }

    // Published events the container raises.
    TQELForwardedEvent<TQELEnvelopePointEvent> OnAddEnvelopePoint{this};
    TQELForwardedEvent<TQELEnvelopePointEvent> OnDeleteEnvelopePoint{this};
    TQELForwardedEvent<TQELEnvelopePointEvent> OnChangeEnvelopePoint{this};
    TQELForwardedEvent<TQELSelectionChangeEvent> OnSelectionChange{this};
    TQELForwardedEvent<TQELSelectionChangingEvent> OnSelectionChangeing{this};
    TQELForwardedEvent<TQELMoveSelDragEvent> OnMoveSelDrag{this};
    TQELForwardedEvent<TQELStartSelDragEvent> OnStartSelDrag{this};
    TQELForwardedEvent<TQELEndSelDragEvent> OnEndSelDrag{this};
    TQELForwardedEvent<TQELMoveLineDragEvent> OnMoveLineDrag{this};
    TQELForwardedEvent<TQELStartLineDragEvent> OnStartLineDrag{this};
    TQELForwardedEvent<TQELEndLineDragEvent> OnEndLineDrag{this};
    TQELForwardedEvent<TQELLineResizeingEvent> OnLineResizeing{this};
    TQELForwardedEvent<TQELLineResizeEvent> OnLineResize{this};
    TQELForwardedEvent<TQELGroupExpandEvent> OnGroupExpand{this};
    TQELForwardedEvent<TQELGroupExpandingEvent> OnGroupExpanding{this};
    TQELForwardedEvent<TQELMoveGroupDragEvent> OnMoveGroupDrag{this};
    TQELForwardedEvent<TQELStartGroupDragEvent> OnStartGroupDrag{this};
    TQELForwardedEvent<TQELEndGroupDragEvent> OnEndGroupDrag{this};
    // The item mouse events (published as OnMouseDown, OnMouseUp, OnMouseMove with the item).
    TQELForwardedEvent<TQELItemMouseEvent> OnItemMouseDown{this};
    TQELForwardedEvent<TQELItemMouseEvent> OnItemMouseUp{this};
    TQELForwardedEvent<TQELItemMouseMoveEvent> OnItemMouseMove{this};
    TQELForwardedEvent<TQELDblClickEvent> OnItemDblClick{this};
    TQELForwardedEvent<TQELSelectItemEvent> OnSelectItem{this};
    TQELForwardedEvent<TQELBeginDrawEvent> OnBeginDraw{this};
    TQELForwardedEvent<TQELEndDrawEvent> OnEndDraw{this};
    TQELForwardedEvent<TQELDrawRectEvent> OnDropRectDraw{this};
    TQELForwardedEvent<TQELDrawRectEvent> OnDragRectDraw{this};
    TQELForwardedEvent<TQELTryChangeCursorEvent> OnTryChangeCursor{this};
    TQELForwardedEvent<TQELContextPopupEvent> OnContainerContextPopup{this};
    TQELForwardedEvent<TQELWMCharEvent> OnWMChar{this};
    // The container's key events and the class library's drag events (OnDragDrop, OnDragOver,
    // OnEndDrag) are the timeline's own fields of those names, copied with every forwarded event.
    TQELHeadChangeEvent OnHeadChange;
    TQELButtonClickEvent OnButtonClick;

protected:
    // The class library calls this when components are added or freed, which gives the chance to
    // drop raw pointers such as FScale or FImageList before they dangle.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    // The class library can recreate the window handle during the control's life, so whatever is
    // done here must tolerate running more than once.
    void CreateWnd() override;
    void Paint() override;
    void Resize() override;
    void ChangeSkinData() override;
    // W and H are passed by reference, so the proposed size can be altered in place.
    void CalcSize(int& W, int& H) override;
    void WMEraseBkgnd(TMessage& Message) override;

private:
    void CreateContainer();
    void CreateSlider();
    // A method, not an event field, despite the prefix. It receives only Sender, while
    // OnButtonClick also passes an Index.
    void OnTLButtonClick(TObject* Sender);
    void ChangeMarkerEvent(TQELMarker3* Marker);
    TQELTimelineSkinData* TimelineRecord() const;
    double ScaleValue(double V) const;
    // Stricter than the test in the getters, which look at the container alone: with a container
    // but no ruler this is still false.
    bool Ready() const { return FContainer && FScale; }

    TQELScaleSlider3* FScale = nullptr;
    TQELLineContainer3* FContainer = nullptr;
    TspSkinScrollBar* FVScrollBar = nullptr;
    TspSkinScrollBar* FHScrollBar = nullptr;
    std::vector<TspSkinButton*> FButtons;
    std::unique_ptr<TStringList> FButtonHint;
    std::unique_ptr<TBitmap> FSkinBackground;
    TCustomImageList* FImageList = nullptr;
    bool FFullCursor = true;
    bool FFullSelBound = true;
    bool FDrawMoveRectIfSelectChange = true;
    bool FUseLBound = true;
    bool FUseRBound = true;
    int FButtonCount = 0;
    TKVDAlignStyle FTLTextAlign = alsCenterCenter;
    bool FResizeLine = true;
    bool FAlignToCursor = false;
    TQELTLScrollVisible FShowVScrol = svAuto;
    TQELTLScrollVisible FShowHScrol = svAuto;
    TQELTLSuperposition FSuperposition = spNone;
    bool FShowHintTL = true;
    bool FMovingCursor = false;
    // Starts true, so the layout counts as outstanding before any pass has run.
    bool FLayoutDirty = true;
    bool FScrollSync = true;
    int FLastHScrollPos = 0;
    // Starts at 0, which is also what HeadWidth() returns while there is no container.
    int FLastHeadWidth = 0;
};

// Defined after the timeline because the body calls one of its methods, which needs the complete
// class and not just the forward declaration.
template <class E>
TQELForwardedEvent<E>& TQELForwardedEvent<E>::operator=(const E& Value)
{
    // Must come before the call below: SetContainerEvent copies from the timeline's stored
    // handlers, so in the reverse order the container would receive the previous one.
    FValue = Value;
    // A wrapper built with a null owner still stores its handler but forwards nothing.
    if (FOwner)
        FOwner->SetContainerEvent();
    return *this;
}

namespace Qeltimeline3
{
// Puts the timeline on the palette page "KVDComponents".
void Register();
} // namespace Qeltimeline3
