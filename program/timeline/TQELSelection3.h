#pragma once
// One clip on a timeline line: a span of the time axis with a fade-in length at its start and a
// fade-out length at its end, envelope curves over it, a caption and a skinned look. The span is
// kept in ruler units and the pixel rectangles in the line's time-area coordinates (x from the
// time area's left end, y from the line's top), converted only through the parameter query. Every
// change is announced before it happens (OnSelectionChangeing: the handler may correct the
// values) and reported after it (OnSelectionChange). A clip that is in no line yet draws nothing
// and reaches for no line.

#include "controls/TQELTLSelChanging.h"
#include "timeline/TQELDrawItem3.h"
#include "timeline/TQELEnvelope3.h"

#include <memory>
#include <vector>

class TQELSelection3;

using TQELSelectionChangeEvent =
    TClosure<void(TObject* Sender, TQELTLSelChanging ChangeType, TQELLine3* Line, TQELSelection3* Selection,
                  double SPos, double EPos, double FIN, double FOUT)>;
using TQELSelectionChangingEvent =
    TClosure<void(TObject* Sender, TQELTLSelChanging ChangeType, TQELLine3* Line, TQELSelection3* Selection,
                  double& SPos, double& EPos, double& FIN, double& FOUT)>;

class TQELSelection3 : public TQELDrawItem3
{
public:
    TQELSelection3();
    ~TQELSelection3() override;

    // Result flags of SendSelectionChanging.
    static constexpr int ChangedFadeIn = 1;
    static constexpr int ChangedFadeOut = 2;
    static constexpr int ChangedPositions = 4;

    // Snapping key (snapping runs only when >= 0): -1 until the application gives one.
    int AlignIndex = -1;
    // Snapping group: 0 snaps to every clip.
    int AlignGroup = 0;
    bool InZoom = false;
    bool FadeEnabled = true;
    // Fade-in and fade-out kept equal; written directly.
    bool LinkedFades = false;
    bool FadeGuard = false;
    // Alpha of the picture over other clips of a line in spInsertIn mode.
    float Transparency = 0.5f;
    int FadeInPx = 0;
    int FadeOutPx = 0;
    // Width of the line's head left of the time area.
    int HeaderWidth = 0;
    TQELTLSelChanging PendingChange = tscNone;
    double FadeIn = 0;
    double FadeOut = 0;
    double StartPos = 0;
    double EndPos = 0;
    int ActiveEnvelopeIndex = -1;
    int HitEnvelopeIndex = -1;
    std::vector<std::unique_ptr<TQELEnvelope3>> Envelopes;
    TQELEnvelope3* ActiveEnvelope = nullptr;
    TQELSelectionChangeEvent OnSelectionChange;
    TQELSelectionChangingEvent OnSelectionChangeing;
    TQELEnvelopePointEvent OnAddEnvelopePoint;
    TQELEnvelopePointEvent OnDeleteEnvelopePoint;
    TQELEnvelopePointEvent OnChangeEnvelopePoint;

    void SetStartPos(double Value);
    void SetEndPos(double Value);
    void SetPos(double Start, double End);
    void Move(double Start);
    // Refused when negative, when start + fades would pass the end, or equal to the value held.
    void SetFadeIn(double Value);
    void SetFadeOut(double Value);
    void SetFadeInFromScr(int Px);
    void SetFadeOutFromScr(int Px);
    void SerFadeEnabled(bool Value);
    void SetHeaderWidth(int Value);
    int GetWidth() const { return DrawRect.Width(); }
    TQELLine3* GetLine() const { return Line; }
    int GetEnvelopeCount() const { return static_cast<int>(Envelopes.size()); }
    TQELEnvelope3* GetEnvelope(int I) const;
    TQELEnvelope3* AddEnvelope(TQELTLEnvelopeType Type, double StartValue, double EndValue);
    void DeleteEnvelope(int I);
    void ClearEnvelope();
    void SetActiveEnvelopeIndex(int I);
    TQELEnvelope3* GetEnvelopeByCoordinate(int X, int Y, int& First, int& Second);
    void SendMouseUpToEnv();
    // Asks OnSelectionChangeing; flags ChangedFadeIn, ChangedFadeOut, ChangedPositions.
    int SendSelectionChanging(TQELTLSelChanging Kind, double& SPos, double& EPos, double& FIN, double& FOUT, int Type);
    void DrawEnvelope(TQELDrawItem3* Item);
    void EnvAddPoint(TObject* Sender, TQELLine3* ALine, TQELSelection3* Selection, TQELEnvelope3* Envelope,
                     int PointIndex);
    void EnvDeletePoint(TObject* Sender, TQELLine3* ALine, TQELSelection3* Selection, TQELEnvelope3* Envelope,
                        int PointIndex);
    void EnvChangePoint(TObject* Sender, TQELLine3* ALine, TQELSelection3* Selection, TQELEnvelope3* Envelope,
                        int PointIndex);

    void GetSkinData() override;
    TFont* GetFont() override;
    void SetSelected(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetFont(TFont* Value) override;
    bool IsVisible() override;
    int HitTest(TPoint Point, TQELDrawItem3* Item = nullptr) override;
    void Zoom() override;
    void SetDrawRect(TRect Rect, bool FromScreen) override;
    int MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    int MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    int MouseMove(TShiftState Shift, int X, int Y, const TQELTryChangeCursor& TryChangeCursor, bool& Accept) override;
    bool DblClick(TPoint Point) override;
    TRect GetRectForPaint() override;
    void DrawItem(TBitmap* Bitmap, Gdiplus::Graphics* Graphics) override;
    void DrawInternalArea(TBitmap* Bitmap, Gdiplus::Graphics* Graphics, TRect Rect) override;
    void DrawAfterEvent(TBitmap* Bitmap, Gdiplus::Graphics* Graphics) override;
    void DrawBitmap(Gdiplus::Graphics* Graphics, TRect Rect) override;
    TRect GetItemRect(bool Whole) override;

    virtual void SetEnvelopeRect(int Direction);
    virtual void BeginExternChange(bool EndChanges);
    virtual void EndExternChange();
    // The single place where the time span changes.
    virtual void SetViewRect(double Start, double End, bool Notify);
    virtual void SetEvent(TQELEnvelope3* Envelope);
    virtual void SetEvents();

protected:
    bool IsSkinRecordOfKind(const TspDataSkinControl* Record) const override;

private:
    double Ask(TQELTLIntParam3 Kind, double Value) const { return Param ? Param->Query(Kind, Value) : Value; }
    void ReportChange();
};
