#pragma once
// One track of the timeline editor: a band of the line container with a head at its left
// (caption and the controls an application embeds there) and a time area holding the line's
// clips in time order. The line owns its clips: it creates, inserts, deletes and frees them,
// gives them the shared record and its callbacks, lays them out vertically, hands them mouse
// input and keeps its overlap rule (Superposition) when clips are moved or resized. The model
// and editing are in TQELLine3.cpp, placement and overlap in TQELLine3Placement.cpp, hit tests and
// the mouse in TQELLine3Mouse.cpp, head controls and the update bracket in TQELLine3Head.cpp, the
// drawing in TQELLine3Paint.cpp.

#include "timeline/TQELBaseLine3.h"
#include "timeline/TQELSelection3.h"

#include <cstdint>
#include <memory>
#include <vector>

class TControl;
class TQELLineGroup3;

using TQELHeadWidthEvent = TClosure<void(int Width)>;
using TQELDeleteSelectionEvent = TClosure<void(TQELSelection3* Selection)>;

class TQELLine3 : public TQELBaseLine3
{
public:
    TQELLine3();
    ~TQELLine3() override;

    // Flag of HeadFlags: head controls may pass the head, and the container is asked to widen it.
    static constexpr std::uint8_t HeadMayGrow = 2;

    // Clips are kept sorted by start position.
    bool ReindexSelection = false;
    bool ViewRectPending = false;
    bool FixedHeightPending = false;
    bool ControlsPending = false;
    bool VisibleAtBeginUpdate = false;
    float Transparency = 0.5f;
    // Bottom of the container's fixed lines: head controls under it are clipped.
    int FixedHeight = 0;
    // Clip under the current press.
    int ActiveIndex = -1;
    int TopSelectionOffset = 2;
    int BottomSelectionOffset = 3;
    TQELTLSuperposition Superposition = spNone;
    std::uint8_t HeadFlags = 0;
    // Controls embedded in the head (parented to the container, not owned until freed on request).
    std::vector<TControl*> Controls;
    std::vector<std::unique_ptr<TQELSelection3>> Selections;
    TQELSelection3* SelectSelection = nullptr;
    TQELLineGroup3* Group = nullptr;
    // Indent of the head inside a shown group.
    int Paragraph = 0;
    // Head width the line last laid its clips and head controls out for.
    int LaidOutHeadWidth = -1;
    TQELSelectionChangeEvent OnSelectionChange;
    TQELSelectionChangingEvent OnSelectionChangeing;
    TQELHeadWidthEvent OnHeadWidth;
    TQELDeleteSelectionEvent OnDeleteSelection;
    TQELEnvelopePointEvent OnAddEnvelopePoint;
    TQELEnvelopePointEvent OnDeleteEnvelopePoint;
    TQELEnvelopePointEvent OnChangeEnvelopePoint;

    // Clips.
    int GetSelectionCount() const { return static_cast<int>(Selections.size()); }
    TQELSelection3* GetSelection(int I) const;
    // -1 without a current clip.
    int GetSelectSelectionIndex() const;
    TQELSelection3* AddSelection();
    TQELSelection3* InsertSimpleSelection(int I);
    TRect CreateNewSelectionRect() const;
    void InsertSelection(int I, TQELSelection3* Selection);
    void DeleteSelection(int I) { DeleteSelection(I, true); }
    // Without Free the clip is detached and handed back to the caller, who then owns it.
    TQELSelection3* DeleteSelection(int I, bool Free);
    void ClearSelections();
    void MoveSelection(int From, int To);
    void IndexSelectionList();
    void SetSelectionProperty(TQELSelection3* Selection);
    void SetSelectionEvent(TQELSelection3* Selection);
    void SetEvents();
    void SetVisibleSelection();
    void SetTransparent(float T);
    void DrawSelection(TQELDrawItem3* Item);
    void FullRepaint();
    void SelectionChange(TObject* Sender, TQELTLSelChanging Kind, TQELLine3* ALine, TQELSelection3* Selection,
                         double SPos, double EPos, double FIN, double FOUT);

    // Overlap and placement.
    bool CorrectSuperPos(double& First, double& Second, TQELSelection3* Selection, short Type, int AlignIndex,
                         bool Flag);
    bool ExistFreeSpace(double& Start, double& End, TQELSelection3* Selection);
    int GetInsertSelectionIndex(int X, TQELSelection3* Selection);
    void SeparateContinualSelection(int Code, TQELSelection3* Selection, double Start, double End);
    // Pixel placement pushing neighbours (container x). A refused move changes nothing.
    bool MoveSelection(long A, long B, bool Test, bool ToRight, TQELSelection3* Selection, long LeftBound,
                       long RightBound);

    // Hit tests (container coordinates).
    int HitTest(TPoint Point, TQELDrawItem3* Item) override;
    int FullHitTest(TPoint Point, int& Index);

    // Head controls.
    int AddControl(TControl* Control);
    void DeleteControl(int I, bool Free);
    void ClearControls(bool Free);
    TControl* GetControl(int I) const;
    bool SetControlPos(int I, int X, int Y, int W, int H);
    bool SetControlPos(TControl* Control, int X, int Y, int W, int H, bool Notify, TRect R);
    void SetViewRect(int L, int T, int R, int B);
    void SetVisibleControl(bool V);
    void SetFixedHeight(int H);
    void ChangeHeadWidth(int W);
    void SetHeightParagraph();
    void LineToGroup(int GroupIndex);
    int GetIndexInGroup() const;
    bool IsLineVisible() const;

    void GetSkinData() override;
    void SetSelected(bool Value) override;
    void SetVisible(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetFont(TFont* Value) override;
    void SetShowHint(bool Value) override;
    bool IsVisible() override;
    void Zoom() override;
    void SetDrawRect(TRect Rect, bool FromScreen) override;
    int MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    int MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    int MouseMove(TShiftState Shift, int X, int Y, const TQELTryChangeCursor& TryChangeCursor, bool& Accept) override;
    bool DblClick(TPoint Point) override;
    TRect GetRectForPaint() override;
    void DrawItem(TBitmap* Bitmap, Gdiplus::Graphics* Graphics) override;
    void DrawInternalArea(TBitmap* Bitmap, Gdiplus::Graphics* Graphics, TRect Rect) override;
    void SetHeight(int Value) override;
    void SetParagraph(int Value) override;
    void ExpandCollapse(bool Expand) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    int WidthHead() override;

protected:
    bool IsSkinRecordOfKind(const TspDataSkinControl* Record) const override;

private:
    double Ask(TQELTLIntParam3 Kind, double Value) const { return Param ? Param->Query(Kind, Value) : Value; }
    int HeadWidthOf() const { return Param ? Param->HeadWidth : 0; }
    // Places a clip at container x [A, B) of the band (the clip's x is that less HeadWidth).
    void PlaceSelection(TQELSelection3* Selection, long A, long B);
    // The pushes of MoveSelection, placing them only when Apply is set.
    bool PushNeighbours(long A, long B, bool ToRight, TQELSelection3* Selection, long LeftBound, long RightBound,
                        bool Apply);
    // Lays the clips and head controls out for head width W (once per width).
    void LayOutForHeadWidth(int W);
};
