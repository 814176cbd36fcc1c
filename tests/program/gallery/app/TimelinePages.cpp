// The timeline editor's gallery pages: a ruler alone with areas, a critical line and markers, and
// the whole editor with its sample.

#include "GalleryPages.h"
#include "TimelineSample.h"

#include "timeline/TQELScaleSlider3.h"
#include "timeline/TQELTimeLine3.h"
#include "vcl/TCheckBox.h"
#include "vcl/TWinControl.h"

namespace
{
// Puts a clip on Line and returns it so that the caller can add envelopes or keep the pointer. A
// fade of 0, the default, skips its setter, so the clip keeps whatever fade AddSelection gave it.
TQELSelection3* AddClip(TQELLine3* Line, const char* Caption, double Start, double End, double FadeIn = 0,
                        double FadeOut = 0)
{
    TQELSelection3* Clip = Line->AddSelection();
    Clip->SetPos(Start, End);
    Clip->SetCaption(Caption);
    // Every clip takes part in snapping (alignment group 0 accepts every key).
    Clip->AlignIndex = 1;
    if (FadeIn > 0)
        Clip->SetFadeIn(FadeIn);
    if (FadeOut > 0)
        Clip->SetFadeOut(FadeOut);
    return Clip;
}

void BuildScaleSliderPage(TComponent* Made, const TGalleryContext& Context)
{
    // The cast is unchecked: it relies on RegisterTimelineGallery pairing this builder with the
    // matching class name.
    auto* Ruler = static_cast<TQELScaleSlider3*>(Made);
    AddGalleryLabel(Context.Page, "A ruler of 0..9000 ms: areas, a critical line at 6000 and three markers", 20, 20);
    Ruler->SetParent(Context.Page);
    Ruler->SetBounds(20, 50, 520, 30);
    Ruler->SetSmallAreaSize(2000);
    Ruler->SetBigAreaSize(7000);
    Ruler->SetCriticalPos(6000);
    Ruler->SetSelectPos(3000);
    Ruler->Markers()->AddMarker(1000)->SetCaption("In");
    TQELMarker3* Fixed = Ruler->Markers()->AddMarker(4500);
    Fixed->Fixed = true;
    Ruler->Markers()->AddMarker(8000)->SetCaption("Out");
    if (Context.Skin)
        Ruler->SetSkinData(Context.Skin);
}

void BuildTimelinePage(TComponent* Made, const TGalleryContext& Context)
{
    AddGalleryLabel(Context.Page, "Two groups around a free line; drag clips, rows, edges and the ruler", 10, 4);
    BuildTimelineSample(Context.Page, static_cast<TQELTimeLine3*>(Made), Context.Skin, 10, 26, 560, 430);
}
} // namespace

TTimelineSample BuildTimelineSample(TWinControl* Parent, TQELTimeLine3* Timeline, TspSkinData* Skin, int Left, int Top,
                                    int Width, int Height)
{
    TTimelineSample S;
    S.Timeline = Timeline;
    Timeline->SetParent(Parent);
    Timeline->SetBounds(Left, Top, Width, Height);
    S.Ruler = new TQELScaleSlider3(Parent);
    // Only the height is set, with no parent or position, because the ruler is handed to the
    // timeline on the next line.
    S.Ruler->SetHeight(30);
    Timeline->SetScale(S.Ruler);
    if (Skin)
    {
        Timeline->SetSkinData(Skin);
        S.Ruler->SetSkinData(Skin);
    }
    Timeline->AlignInterval = 8;
    // EndUpdate below closes this; an early return added in between would have to call it too.
    Timeline->BeginUpdate();
    S.Video = Timeline->AddGroup();
    S.Video->SetCaption("Video");
    S.Lines[0] = Timeline->AddLine(S.Video);
    S.Lines[1] = Timeline->AddLine(S.Video);
    // A null group makes this the free line, and adding it between the two groups puts index 2
    // between the video lines (0, 1) and the audio lines (3 to 5).
    S.Lines[2] = Timeline->AddLine(nullptr);
    S.Audio = Timeline->AddGroup();
    S.Audio->SetCaption("Audio");
    for (int I = 3; I < 6; ++I)
        S.Lines[I] = Timeline->AddLine(S.Audio);
    // Names follows the index order of S.Lines, so the two must change together.
    const char* Names[] = {"V1", "V2", "Music", "A1", "A2", "A3"};
    for (int I = 0; I < 6; ++I)
    {
        TQELLine3* Line = S.Lines[I];
        Line->SetCaption(Names[I]);
        auto* Check = new TCheckBox(nullptr);
        Check->SetBounds(6, 24, 16, 16);
        // Every box starts checked except that of the free line, index 2.
        Check->SetChecked(I != 2);
        Line->AddControl(Check);
    }
    S.Intro = AddClip(S.Lines[0], "Intro", 500, 2500, 300, 400);
    S.Scene = AddClip(S.Lines[0], "Scene", 3000, 6000);
    S.Title = AddClip(S.Lines[1], "Title", 1000, 2000, 200, 200);
    S.Title->AddEnvelope(etLine, 0.2, 0.9);
    S.Music = AddClip(S.Lines[2], "Music", 0, 8000, 600, 900);
    // The clip starts at 0, so 2500 and 5000 are the same positions counted from its start or on
    // the ruler.
    TQELEnvelope3* Curve = S.Music->AddEnvelope(etBezier, 0.3, 0.6);
    Curve->AddPoint(2500, 0.9);
    Curve->AddPoint(5000, 0.2);
    S.Voice = AddClip(S.Lines[3], "Voice", 1500, 4000);
    TQELEnvelope3* Steps = S.Voice->AddEnvelope(etPolyline, 0.5, 0.5);
    // Both points fit in the clip's length of 2500 (4000 - 1500), whereas 800 read as a ruler
    // position would lie before its start.
    Steps->AddPoint(800, 0.9);
    Steps->AddPoint(1600, 0.1);
    S.Effects = AddClip(S.Lines[4], "Effects", 4500, 7000, 250, 0);
    S.Effects->AddEnvelope(etConst, 0.7, 0.7);
    // The sample keeps no pointer to this clip; it is reached through Lines[5].
    AddClip(S.Lines[5], "Ambience", 2000, 5000, 500, 500);
    TQELMarkers3* Markers = S.Ruler->Markers();
    Markers->AddMarker(2500)->Fixed = true;
    Markers->AddMarker(5000)->SetFullDraw(true);
    TQELMarker3* Hinted = Markers->AddMarker(7500);
    Hinted->Hint = "Chapter 3";
    Markers->ShowHints = true;
    S.Ruler->SetSelectPos(4000);
    Timeline->EndUpdate();
    // Scene spans 3000 to 6000, so the cursor set at 4000 stands inside the selected clip.
    S.Scene->SetSelected(true);
    return S;
}

void RegisterTimelineGallery()
{
    Qelscaleslider3::Register();
    Qeltimeline3::Register();
    RegisterGalleryPage("TQELScaleSlider3", BuildScaleSliderPage);
    RegisterGalleryPage("TQELTimeLine3", BuildTimelinePage);
}
