/*
 * Holds the timeline's groups and lines together in one flat vector, FItems, and declares the
 * operations that number, lay out, drag and paint them. A row's place in that vector is its global
 * index, and the other numberings are converted to or from it. Display settings that rows and
 * clips also need live in the shared record FParam, while drag, selection and drawing state stays
 * in the container's own fields. Mouse handling records the pressed row, target and dragged clip
 * in those fields, where the move, drop and painting methods can pick them up. Handlers take part
 * through the public events, several of which pass references they may change.
 */
#pragma once
// The scrolling area of the timeline editor below the ruler: an ordered list of rows (groups,
// each followed by its lines, and free lines) laid out one under the other, the maps between the
// five ways of numbering a row, fixed rows at the top, folding groups, the mouse (row and clip
// drags, height and head-width drags, snapping) and the painting through two off-screen bitmaps.
// Structure, numbering and layout are in TQELLineContainer3.cpp, row moves in
// TQELLineContainer3Move.cpp, hit test and mouse in TQELLineContainer3Mouse.cpp, clip dragging and
// snapping in TQELLineContainer3Drag.cpp, painting and scrolling in TQELLineContainer3Paint.cpp.

#include "controls/TKVDAlignStyle.h"
#include "skin/TspSkinCustomControl.h"
#include "timeline/TQELDragDrop3.h"
#include "timeline/TQELLine3.h"
#include "timeline/TQELLineGroup3.h"
#include "timeline/TQELMarkers3.h"

#include <functional>
#include <memory>
#include <vector>

// Names are enough here because the header holds these types through pointers. FBackBuffer and
// FComposed delete their TBitmap, though, so the constructor and destructor must be compiled where
// its full definition is known.
class TBitmap;
class TList;
class TTimer;
class TspSkinScrollBar;

using TQELStartSelDragEvent = TClosure<void(TObject* Sender, TQELLine3* Line, TQELSelection3* Selection, bool& Accept)>;
using TQELMoveSelDragEvent = TClosure<void(TObject* Sender, TQELSelection3* Selection, TQELLine3* NewLine,
                                           double& StartPos, double& EndPos, bool& Accept)>;
using TQELEndSelDragEvent =
    TClosure<void(TObject* Sender, TQELLine3* Line, TQELSelection3* Selection, TQELLine3* OldLine)>;
using TQELStartLineDragEvent = TClosure<void(TObject* Sender, TQELLine3* Line, bool& Accept)>;
using TQELMoveLineDragEvent = TClosure<void(TObject* Sender, TQELLine3* Line, TQELLineGroup3* Group, long NewIndex,
                                            long IndexInGroup, long GlobalIndex, bool& Accept)>;
using TQELEndLineDragEvent =
    TClosure<void(TObject* Sender, TQELLine3* Line, TQELLineGroup3* OldGroup, int OldIndexInGroup)>;
using TQELStartGroupDragEvent = TClosure<void(TObject* Sender, TQELLineGroup3* Group, bool& Accept)>;
using TQELMoveGroupDragEvent =
    TClosure<void(TObject* Sender, TQELLineGroup3* Group, long NewIndex, long NewGlobalIndex, bool& Accept)>;
using TQELEndGroupDragEvent = TClosure<void(TObject* Sender, TQELLineGroup3* Group, int OldIndex, int OldGlobalIndex)>;
using TQELLineResizeingEvent = TClosure<void(TObject* Sender, TQELBaseLine3* Line, long& Height)>;
using TQELLineResizeEvent = TClosure<void(TObject* Sender, TQELBaseLine3* Line, long Height)>;
using TQELGroupExpandingEvent = TClosure<void(TObject* Sender, TQELLineGroup3* Group, bool Expand, bool& Accept)>;
using TQELGroupExpandEvent = TClosure<void(TObject* Sender, TQELLineGroup3* Group, bool Expand)>;
using TQELItemMouseEvent =
    TClosure<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y, TQELDrawItem3* Item)>;
using TQELItemMouseMoveEvent = TClosure<void(TObject* Sender, TShiftState Shift, int X, int Y, TQELDrawItem3* Item)>;
using TQELDrawRectEvent = TClosure<void(TObject* Sender, TCanvas* Canvas, TRect rc, bool& DefaultDraw)>;
using TQELContextPopupEvent = TClosure<void(TObject* Sender, TPoint& MousePos)>;
using TQELWMCharEvent = TClosure<void(TObject* Sender, TMessage& Msg)>;
using TQELHeadChangeEvent = TClosure<void(TObject* Sender, long Width)>;
using TQELLayoutChangedEvent = TClosure<void()>;

// An entry of GetOjectsListByCoordinate: kind 0 line, 1 group, 2 clip, 5 envelope segment,
// 6 envelope point.
struct TQELObjectEntry
{
    // Typed as TObject because one list mixes rows, clips and envelope parts; check Kind before
    // casting.
    TObject* Item = nullptr;
    // The default 0 is also the value for a line, so an entry that was never filled in looks like
    // one. Test Item for null to tell them apart.
    int Kind = 0;
};

// Apart from the rows in FItems, the row and clip pointers kept here (active row, pressed row,
// selected clip, dragged clip, hint item, drop line) do not keep their targets alive. Code that
// frees a row or clip must first clear those that refer to it, or a later mouse move or repaint
// would follow a dangling pointer.
class TQELLineContainer3 : public TspSkinCustomControl
{
public:
    explicit TQELLineContainer3(TComponent* AOwner);
    // The vector's own destructor releases the pointers but not the rows, so the rows need
    // deleting explicitly in the body. The members go afterwards in reverse order of declaration,
    // which leaves the record in FParam to outlive the bitmaps and the markers.
    ~TQELLineContainer3() override;

    // The shared record of every row and clip.
    TQELTimeLineParam3* Param() const { return FParam.get(); }
    // Every row in display order (owned).
    const std::vector<TQELBaseLine3*>& Items() const { return FItems; }
    // Converted to a signed int so that subtracting from it works on an empty container: 0 - 1
    // gives -1, not a huge unsigned number.
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    // Expects a global index, which counts groups and lines together. GetLine and GetGroup instead
    // take an index among rows of one kind, so the three arguments are not interchangeable.
    TQELBaseLine3* Item(int GlobalIndex) const;
    TQELMarkers3* BoundMarkers() const { return FBoundMarkers.get(); }
    // The vertical bar the timeline gives it (not owned).
    TspSkinScrollBar* VScrollBar() const { return FVScrollBar; }
    void SetVScrollBar(TspSkinScrollBar* Value);
    int Mode() const { return FMode; }
    int UpdateCount() const { return FUpdateCount; }
    int ScrollPos() const { return FScrollPos; }
    // Stores the number and nothing else: no row is shifted, the bar is not moved and nothing is
    // repainted. The caller has to bring those into agreement.
    void SetScrollPosValue(int Value) { FScrollPos = Value; }
    int FixedCount() const { return FFixedCount; }
    int GroupCount() const { return FGroupCount; }
    int TargetIndex() const { return FTargetIndex; }
    int DropKind() const { return FDropKind; }
    TQELSelection3* DraggedSelection() const { return FDragSelection; }
    TQELLineGroup3* HighlightedGroup() const { return FSelectedGroup; }
    // The timer of the drag auto-scroll and the delayed hint.
    TTimer* Timer() const { return FTimer; }
    bool MovingCursorActive() const { return FMovingCursor; }
    bool MovingCursorHold() const { return FMovingCursorHold; }
    void SetMovingCursorHold(bool Value) { FMovingCursorHold = Value; }
    // Overwrites the count outright instead of stepping it, and repaints nothing. To change it for
    // a while, read UpdateCount first and put that value back.
    void SetUpdateCount(int Value) { FUpdateCount = Value; }
    // Holds a number even when no moving cursor is shown, 81 from construction on, so the position
    // alone proves nothing. Check MovingCursorActive first.
    double MovingCursorPos() const { return FMovingCursorPos; }
    // The container keeps ownership; a caller may draw on the bitmap but must not delete it.
    TBitmap* BackBuffer() const { return FBackBuffer.get(); }

    // Settings.
    void SetLineHeadWidth(int W);
    // This and the other getters that read FParam return the shared record's value. No second copy
    // exists here, so the container cannot disagree with its rows and clips about it.
    int GetLineHeaderWidth() const { return FParam->HeadWidth; }
    void SetLineHeight(int H);
    int GetLineHeight() const { return FParam->LineHeight; }
    void SetGroupHeight(int H);
    int GetGroupHeigh() const { return FParam->GroupHeight; }
    void SetLeftParagraph(int P);
    int GetLeftParagraph() const { return FParam->Paragraph; }
    void SetHeadStyle(TQELTLLineHeadType Value);
    TQELTLLineHeadType GetHeadStyle() const { return FParam->HeadStyle; }
    void SetFixedLines(int N);
    int GetFixedLines() const;
    void SetTransparent(float T);
    float GetTransparent() const { return FTransparent; }
    void SetSuperPosition(TQELTLSuperposition Value);
    TQELTLSuperposition GetSuperPosition() const { return FSuperposition; }
    void SetContainerCaption(const String& Value);
    String GetContainerCaption() const { return Caption(); }
    void SetTLTextAlign(TKVDAlignStyle Value);
    TKVDAlignStyle GetTLTextAlign() const { return FTLTextAlign; }
    void SetContainerShowHint(bool Value);
    bool GetContainerShowHint() const { return FShowHint; }
    void SetContainerFont(TFont* Value);
    void SetEnabled(bool Value) override;
    void SetEnableGroup(TQELLineGroup3* Group);
    // Written straight into the shared record with no redraw, so rows and clips see the new value
    // the next time they read it. The two bound flags below work the same way and are independent
    // of each other.
    void SetDrawMoveRectIfSelectChange(bool V) { FParam->DrawMoveRectIfSelectChange = V; }
    bool GetDrawMoveRectIfSelectChange() const { return FParam->DrawMoveRectIfSelectChange; }
    void SetUseLBoundWhenMoveSelection(bool V) { FParam->UseLBoundWhenMoveSelection = V; }
    bool GetUseLBoundWhenMoveSelection() const { return FParam->UseLBoundWhenMoveSelection; }
    void SetUseRBoundWhenMoveSelection(bool V) { FParam->UseRBoundWhenMoveSelection = V; }
    bool GetUseRBoundWhenMoveSelection() const { return FParam->UseRBoundWhenMoveSelection; }
    // Kept in the container, not in the shared record, as are the next two flags. A row that has
    // only the record cannot read them.
    void SetResizeLine(bool V) { FResizeLine = V; }
    bool GetResizeLine() const { return FResizeLine; }
    void SetReindexSelection(bool V) { FReindexSelection = V; }
    bool GetReindexSelection() const { return FReindexSelection; }
    void SetMoveOnlySelectedObject(bool V) { FMoveOnlySelectedObject = V; }
    bool GetMoveOnlySelectedObject() const { return FMoveOnlySelectedObject; }
    void SetPropertys();
    void SetEvents();
    void SetItemProperty(TQELBaseLine3* Row);
    void SetLineProperty(TQELLine3* Line);
    void SetGroupProperty(TQELLineGroup3* Group);
    void SetItemEvent(TQELBaseLine3* Row);
    void SetLineEvent(TQELLine3* Line);
    void SetGroupEvent(TQELLineGroup3* Group);
    void ChangeSkinData() override;

    // Rows.
    TQELLineGroup3* AddGroup();
    TQELLineGroup3* InsertGroup(int Position);
    // Takes a group that already exists, whereas the overload above returns the one it inserts.
    // Once in FItems the group belongs to the container, so the caller must not delete it.
    void InsertGroup(int Position, TQELLineGroup3* Group);
    TQELLine3* AddLine(TQELLineGroup3* Group);
    TQELLine3* InsertLine(TQELLineGroup3* Group, int Position);
    // The line passed in becomes the container's to free once it is in FItems, so the caller gives
    // up ownership.
    void InsertLine(TQELLineGroup3* Group, int Position, TQELLine3* Line);
    void DeleteLine(int LineIndex);
    void DeleteGroup(int GroupIndex, bool WithLines);
    // Takes a global index, while DeleteLine and DeleteGroup count within their own kind. Removing
    // a row shifts the rows after it: with global indexes 0 to 3, deleting 1 turns 2 into 1. A
    // loop that deletes several rows should therefore run from the highest index down.
    void Delete(int GlobalIndex, int& HeightChange, bool WithLines);
    void Clear();
    // Works because a row is either a group or a line. With the rows group, line, line, group,
    // line, ItemCount is 5 and FGroupCount is 2, which gives 3 lines.
    int GetLineCount() const { return ItemCount() - FGroupCount; }
    int GetGroupCount() const { return FGroupCount; }
    TQELLine3* GetLine(int LineIndex) const;
    TQELLineGroup3* GetGroup(int GroupIndex) const;
    TQELLine3* GetActivedLine() const;
    TQELLineGroup3* GetActivedGroup() const;
    TQELSelection3* GetSelectSelection() const { return FSelectSelection; }
    TQELBaseLine3* GetNextVisibleItem(TQELBaseLine3* Row) const;
    // A literal 0 selects this overload, since int is an exact match, and so means the first row
    // and not a null row. GetPreviosVisibleItem has the same pair.
    TQELBaseLine3* GetNextVisibleItem(int GlobalIndex) const;
    TQELBaseLine3* GetPreviosVisibleItem(TQELBaseLine3* Row) const;
    TQELBaseLine3* GetPreviosVisibleItem(int GlobalIndex) const;
    bool ItemIsVisible(TQELBaseLine3* Row) const;

    // Row moves.
    int AddLineToGroup(int LineIndex, int GroupIndex);
    void MoveLine(TQELLine3* Line, TQELLineGroup3* Group, int Position);
    // Names the group by its global index where MoveLine takes a pointer. Such an index is good
    // only until the next insertion, deletion or move, so work it out just before the call.
    void MoveLineInGlobalIndex(TQELLine3* Line, int GroupGlobalIndex, int FixedLines, int Target);
    void MoveGroup(TQELLineGroup3* Group, int Position);
    void MoveGroupInGlobalIndex(TQELLineGroup3* Group, int Target);
    void MoveSelection(TQELSelection3* Selection, TQELLine3* Line, int Index);

    // Numbering.
    void RenameGroup();
    // For the rows group, line, line, group, line, the last row has global index 4 but line index
    // 2, because the two groups are not counted. The second group has global index 3 and group
    // index 1.
    int GlobalIndexToLineIndex(int G) const;
    int GlobalIndexToGroupIndex(int G) const;
    int LineIndexToGlobalIndex(int N) const;
    int GroupIndexToGlobalIndex(int K) const;
    int DrawIndexToGlobalIndex(int T) const;
    int IndexInGroupToGlobalIndex(TQELLineGroup3* Group, int P) const;

    // Layout.
    void Scroll(int Dy, int From);
    void ChangePosY(int From, int To, int Dy, bool Redraw);
    TRect RectForNewLine(int G, TQELBaseLine3* Row) const;
    void SetFixedHeight();
    // The bottom of the last visible row before FixedCount (0 without one).
    int FixedBottom() const;
    void CollapseExpand(int GlobalIndex, bool Expand);
    void SetVisibleItem(TQELDrawItem3* Item);
    void ChangeLineHeigh(TObject* Sender, TQELBaseLine3* Row, long Height);
    void MakeVisible(TQELBaseLine3* Row);
    void InvalidateTL();
    void DrawLine(TQELDrawItem3* Item);
    // Pair it with one EndUpdate on each way out, early returns and exceptions included. The state
    // is a count and not a flag, so pairs can be nested.
    void BeginUpdate();
    void EndUpdate();

    // Hit test and object queries.
    int HitTest(int X, int Y, int GlobalIndex) const;
    TQELDrawItem3* GetObjectByCoordinate(int X, int Y) const;
    // Appends every row under the point and the clips and envelope parts under it.
    void GetOjectsListByCoordinate(int X, int Y, std::vector<TQELObjectEntry>& List) const;
    void GetOjectsListByCoordinateInSelection(int X, int Y, std::vector<TQELObjectEntry>& List,
                                              TQELSelection3* Selection) const;
    void SelectItemInContainer(TObject* Sender, TQELDrawItem3* Item);
    void DeleteSelectionInLine(TQELSelection3* Selection);
    bool SelectGroupHeader(int G, int X, int Y);
    bool MoveLineTarget(int X, int Y);
    int GetMoveParametr(int& GroupPosition, int& Target, int& Kind);
    void MoveElement();
    void ChangeSize(int X, int Y);
    void OnTimer(TObject* Sender);
    void OnHTimer(TObject* Sender);

    // Clip dragging and snapping.
    void SelectionChange(TObject* Sender, TQELTLSelChanging Kind, TQELLine3* Line, TQELSelection3* Selection,
                         double SPos, double EPos, double FIN, double FOUT);
    // The four numbers are references, so they can come back altered and the caller must go on
    // with the returned values. SelectionChange takes them by value and can only report.
    void SelectionChangeing(TObject* Sender, TQELTLSelChanging Kind, TQELLine3* Line, TQELSelection3* Selection,
                            double& SPos, double& EPos, double& FIN, double& FOUT);
    void DropSelection();
    void SendOnMoveSelection();
    void CheckAlign(double& A, double& B, int Key, short Kind, bool MovingLeft, TQELSelection3* Selection);
    // The answer has two parts: the result tells whether a match was found, and Position is a
    // reference that can be rewritten. Pass a copy if the unsnapped position is still needed. The
    // three searches below follow the same pattern.
    bool FindAlign(TQELSelection3* Selection, double& Position, bool IsEnd, int Key);
    bool FindAlignToSelection(TQELSelection3* Selection, double& Position, bool IsEnd, int Interval, int Key);
    bool FindAlignToMarker(double& Position, int Interval);
    bool FindAlignToCursor(double& Position, int Interval);
    // S and E are references, so the corrected range comes back through them in addition to the
    // returned int.
    int CorrectSuperPos(double& S, double& E, bool MovingLeft, TQELBaseLine3* Row, TQELSelection3* Selection, int Key);
    // Takes a whole drag record and returns nothing, while the overload below works on a bare
    // start and end, which it can change, and returns a bool.
    void DragSelection(TQELDragDrop3& Record);
    bool DragSelection(double& S, double& E, TQELBaseLine3* Row, int Key);

    // Painting and scrolling.
    void RedrawContainer(bool Rebuild);
    // A second name for RedrawContainer with the same argument; changes to redrawing belong there.
    void RedrawLines(bool Rebuild) { RedrawContainer(Rebuild); }
    void DrawMoveLineRect(TBitmap* Bitmap);
    void DrawMoveSelectionRect(TBitmap* Bitmap, bool EdgeMode);
    void DrawDropSelectionRect(TBitmap* Bitmap);
    void DrawDropRect(TQELLine3* Line, int Start, int End);
    void BeginMoveCursor();
    void EndMoveCursor();
    void DrawMoveCursor(double Position);
    void ScrollChange(TObject* Sender);
    void Zoom(bool Rebuild);

    // Events (raised with the record's Owner as Sender).
    TQELEnvelopePointEvent OnAddEnvelopePoint;
    TQELEnvelopePointEvent OnDeleteEnvelopePoint;
    TQELEnvelopePointEvent OnChangeEnvelopePoint;
    TQELSelectionChangeEvent OnSelectionChange;
    TQELSelectionChangingEvent OnSelectionChangeing;
    // Accept is a reference, so a handler can refuse the drag by clearing it.
    TQELStartSelDragEvent OnStartSelDrag;
    // A handler can do more than refuse: StartPos and EndPos are references too, so it can shift
    // the proposed range while the clip is being dragged.
    TQELMoveSelDragEvent OnMoveSelDrag;
    TQELEndSelDragEvent OnEndSelDrag;
    TQELStartLineDragEvent OnStartLineDrag;
    // Gives the proposed place in several numberings at once, so a handler need not convert
    // between the index in the group and the global index.
    TQELMoveLineDragEvent OnMoveLineDrag;
    TQELEndLineDragEvent OnEndLineDrag;
    TQELStartGroupDragEvent OnStartGroupDrag;
    TQELMoveGroupDragEvent OnMoveGroupDrag;
    TQELEndGroupDragEvent OnEndGroupDrag;
    // Height is a reference here, which lets a handler limit or round the new height. OnLineResize
    // gets it by value and can only take note of it.
    TQELLineResizeingEvent OnLineResizeing;
    TQELLineResizeEvent OnLineResize;
    // Can veto through Accept; OnGroupExpand has no such parameter and only informs.
    TQELGroupExpandingEvent OnGroupExpanding;
    TQELGroupExpandEvent OnGroupExpand;
    TQELSelectItemEvent OnSelectItem;
    TQELItemMouseEvent OnItemMouseDown;
    TQELItemMouseEvent OnItemMouseUp;
    TQELItemMouseMoveEvent OnItemMouseMove;
    // A handler that paints the rectangle itself clears DefaultDraw. OnDropRectDraw has the same
    // signature.
    TQELDrawRectEvent OnDragRectDraw;
    TQELDrawRectEvent OnDropRectDraw;
    TQELTryChangeCursorEvent OnTryChangeCursor;
    TQELContextPopupEvent OnContainerContextPopup;
    TQELWMCharEvent OnWMChar;
    // Not published: the layout changed (the timeline re-sizes its vertical bar); the head width
    // changed (Sender = the container).
    TQELLayoutChangedEvent OnLayoutChanged;
    TQELHeadChangeEvent OnHeadWidthChange;

    void DragDrop(TObject* Source, int X, int Y) override;
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DoEndDrag(TObject* Target, int X, int Y) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateWnd() override;
    void Resize() override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseWheelHandler(TMessage& Message) override;
    void CMHintShow(TMessage& Message) override;
    void CNKeyDown(TMessage& Message) override;
    void Paint() override;
    void WMPaint(TMessage& Message) override;
    void WMEraseBkgnd(TMessage& Message) override;

private:
    // This class reaches the private members directly, so renaming or retyping one of them can
    // break it.
    friend class TQELLineContainer3Access;
    double Ask(TQELTLIntParam3 Kind, double Value) const { return FParam->Query(Kind, Value); }
    TColor AskColor(TQELTLIntColorParam3 Kind, int Index, TColor Fallback) const;
    // Draws on the control: inside Paint on its canvas, outside on a context of the window's own,
    // given back (and so shown) at once.
    void DrawOnWindow(const std::function<void(TCanvas*)>& Draw);
    TObject* Sender() const { return FParam->Owner; }
    // Gives -1 when there are no rows, so a loop running up to and including it does nothing on an
    // empty container.
    int LastIndex() const { return ItemCount() - 1; }
    bool ScrollBarVisible() const;
    int ScrollBarPosition() const;
    void SetScrollBarPosition(int Value);
    void LayoutChanged();
    void ForgetRow(TQELBaseLine3* Row);
    void DblClickMessage(int X, int Y);
    void HoverMove(TShiftState Shift, int X, int Y);
    void ContextMenuMessage(TMessage& Message);
    void RaiseMoveDragEvents();
    void ApplyCursorNow(TCursor Cursor);

    // Declared before the other members so that it is built first and destroyed last.
    std::unique_ptr<TQELTimeLineParam3> FParam;
    std::vector<TQELBaseLine3*> FItems;
    std::unique_ptr<TQELMarkers3> FBoundMarkers;
    // One timer serves two jobs, so starting one while the other is pending takes the timer away
    // from it.
    TTimer* FTimer = nullptr;
    std::unique_ptr<TBitmap> FBackBuffer;
    std::unique_ptr<TBitmap> FComposed;
    ULONG_PTR FGdiplusToken = 0;
    // Null until SetVScrollBar supplies a bar, so code must allow for running without one.
    TspSkinScrollBar* FVScrollBar = nullptr;

    bool FResizeLine = true;
    bool FShowHint = true;
    bool FReindexSelection = false;
    bool FMoveOnlySelectedObject = false;
    float FTransparent = 0.5f;
    TQELTLSuperposition FSuperposition = spNone;
    TKVDAlignStyle FTLTextAlign = alsNone;
    // A separate number from FFixedCount, and the two can differ. Layout that needs the fixed rows
    // goes by FFixedCount.
    int FFixedLinesWanted = 0;

    // A stored count, not one taken from FItems, so it must change together with the vector
    // whenever a group is added or removed. If it stayed at 1 with two groups among five rows,
    // GetLineCount would return 4 instead of 3.
    int FGroupCount = 0;
    // Also the global index of the first row that is not fixed: a value of 3 covers rows 0, 1 and
    // 2.
    int FFixedCount = 0;
    int FUpdateCount = 0;
    int FScrollPos = 0;
    // A single pointer of the common base type, so at most one row, group or line, is active at a
    // time.
    TQELBaseLine3* FActiveRow = nullptr;
    TQELSelection3* FSelectSelection = nullptr;

    // Mouse state.
    int FMode = 0;
    TQELBaseLine3* FPressedRow = nullptr;
    int FTargetIndex = 0;
    TQELSelection3* FDragSelection = nullptr;
    TQELLineGroup3* FSelectedGroup = nullptr;
    TQELDrawItem3* FHintItem = nullptr;
    // Client coordinates inside the window start at 0, so the initial -1 cannot equal a real mouse
    // position there.
    int FLastX = -1;
    int FLastY = -1;
    int FLastDragX = 0;
    double FStartOffset = 0;
    double FEndOffset = 0;
    // Starts as accepted. The value outlives a single drag, so a refusal remains until something
    // sets it to true again.
    bool FAccept = true;
    bool FCursorAccepted = true;
    int FDropKind = 1;
    int FInsertIndex = 0;
    bool FResized = false;
    // Height of the row when its height drag began.
    int FPressHeight = 0;
    bool FInPress = false;
    // Set while a press selects the item it concerns (and what that brings along).
    bool FPressSelecting = false;
    // Set while Paint runs: the canvas then holds the paint message's context.
    bool FPainting = false;

    // Painting state.
    TQELLine3* FDropLine = nullptr;
    // Belongs with FDropLine and FDropEnd: together they match the arguments of DrawDropRect and
    // describe one rectangle, so update all three at once.
    int FDropStart = 0;
    int FDropEnd = 0;
    bool FDropFlag = false;
    double FMovingCursorPos = 81;
    bool FMovingCursor = false;
    bool FMovingCursorHold = false;
};
