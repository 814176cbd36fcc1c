// The timeline editor at full size on the headless display: a 1280 x 720 timeline with 10,000
// clips (100 lines in 5 groups, an envelope on every tenth clip). Measured: building it in one
// update bracket, a repaint with nothing changed, a scroll by one line, a zoom step, a hover hit
// test and one clip-drag step with snapping on; the resident-memory growth after zooming to the
// whole axis and scrolling through every row is reported as a counter.

#include "display/Display.h"
#include "skin/TspSkinScrollBar.h"
#include "timeline/TQELTimeLine3.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "win/WindowMessages.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace
{
constexpr int Groups = 5;
constexpr int LinesPerGroup = 20;
constexpr int ClipsPerLine = 100;
// Split over the 100 clips of a line, the axis gives each clip a slot of 10,000 units.
constexpr double AxisEnd = 1000000;

// Resident set size in kilobytes.
long ResidentKb()
{
    std::ifstream Status("/proc/self/status");
    std::string Key;
    long Value = 0;
    // Takes the first word of each status line as its key; the ignore below drops the rest of the
    // line, so the next read starts at the next key.
    while (Status >> Key)
    {
        if (Key == "VmRSS:")
        {
            Status >> Value;
            return Value;
        }
        Status.ignore(1 << 16, '\n');
    }
    // Reached when the file cannot be opened or holds no such key; the growth computed from two
    // such readings is 0.
    return 0;
}

struct TBench
{
    TBench()
    {
        display::UseHeadless(SIZE{1400, 800});
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 1280, 720);
        Timeline = new TQELTimeLine3(Form.get());
        Timeline->SetParent(Form.get());
        Timeline->SetBounds(0, 0, 1280, 720);
        Ruler = new TQELScaleSlider3(Form.get());
        Ruler->SetHeight(30);
        Ruler->SetMaxPos(AxisEnd);
        // A tenth of the axis, 100,000 units, is in view at first: about ten clips of each line.
        Ruler->SetViewRange(0, AxisEnd / 10);
        Timeline->SetScale(Ruler);
        Timeline->AlignInterval = 8;
        Form->Show();
        Fill();
    }

    void Fill()
    {
        // Emptied first, so a repeated call ends with the same 10,000 clips instead of adding to
        // them.
        Timeline->Clear();
        Timeline->BeginUpdate();
        for (int G = 0; G < Groups; ++G)
        {
            TQELLineGroup3* Group = Timeline->AddGroup();
            for (int L = 0; L < LinesPerGroup; ++L)
            {
                TQELLine3* Line = Timeline->AddLine(Group);
                for (int K = 0; K < ClipsPerLine; ++K)
                {
                    TQELSelection3* Clip = Line->AddSelection();
                    // A clip fills 60% of its slot, and each line of a group is shifted 37 units
                    // against the one before: with K = 3 and L = 2 it runs from 30,074 to 36,074.
                    const double Start = K * (AxisEnd / ClipsPerLine) + L * 37;
                    Clip->SetPos(Start, Start + AxisEnd / ClipsPerLine * 0.6);
                    Clip->AlignIndex = 1;
                    if (K % 10 == 0)
                        Clip->AddEnvelope(etLine, 0.2, 0.8);
                }
            }
        }
        Timeline->EndUpdate();
    }

    TQELLineContainer3* C() const { return Timeline->Container(); }

    std::unique_ptr<TForm> Form;
    // Form owns both controls through their constructor argument, so these plain pointers are not
    // deleted here.
    TQELTimeLine3* Timeline = nullptr;
    TQELScaleSlider3* Ruler = nullptr;
};

// Built on the first call, outside the caller's timed loop, and shared by the benchmarks, so the
// zoom and scroll position one leaves behind carry over to the next.
TBench& Bench()
{
    static TBench Instance;
    return Instance;
}

void BuildInOneBracket(benchmark::State& State)
{
    TBench& B = Bench();
    for (auto _ : State)
        B.Fill();
    State.counters["clips"] = Groups * LinesPerGroup * ClipsPerLine;
}
BENCHMARK(BuildInOneBracket)->Unit(benchmark::kMillisecond)->Iterations(3);

void RepaintUnchanged(benchmark::State& State)
{
    TBench& B = Bench();
    // One untimed repaint settles what earlier work left changed, so the timed ones find nothing
    // new.
    B.C()->RedrawLines(true);
    for (auto _ : State)
        B.C()->RedrawLines(true);
}
BENCHMARK(RepaintUnchanged)->Unit(benchmark::kMillisecond);

void ScrollOneLine(benchmark::State& State)
{
    TBench& B = Bench();
    TspSkinScrollBar* Bar = B.Timeline->VScrollBar();
    int Step = B.C()->GetLineHeight();
    for (auto _ : State)
    {
        Bar->SetPosition(Bar->Position() + Step);
        // Turning the sign scrolls down one line and back up, so a long run does not pile up
        // against the end of the bar.
        Step = -Step;
    }
}
BENCHMARK(ScrollOneLine)->Unit(benchmark::kMillisecond);

void ZoomStep(benchmark::State& State)
{
    TBench& B = Bench();
    bool In = true;
    for (auto _ : State)
    {
        if (In)
            B.Ruler->ZoomIn();
        else
            B.Ruler->ZoomOut();
        // In and out alternate, so the zoom does not run to its limit and stay there.
        In = !In;
    }
}
BENCHMARK(ZoomStep)->Unit(benchmark::kMillisecond);

void HoverHitTest(benchmark::State& State)
{
    TBench& B = Bench();
    int X = 300;
    for (auto _ : State)
    {
        B.C()->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(X, 200));
        // Moves one pixel to and fro, so each message brings a new position.
        X = X == 300 ? 301 : 300;
    }
}
BENCHMARK(HoverHitTest)->Unit(benchmark::kMicrosecond);

void ClipDragStep(benchmark::State& State)
{
    TBench& B = Bench();
    // Sets a known view again, since the zoom benchmark may have left another one.
    B.Ruler->SetViewRange(0, AxisEnd / 10);
    TQELLine3* Line = B.C()->GetLine(0);
    TQELSelection3* Clip = Line->GetSelection(1);
    // The middle of the clip across; its rectangle does not count the line header, so the header's
    // width is added.
    const int X = B.C()->GetLineHeaderWidth() + (Clip->DrawRect.left + Clip->DrawRect.right) / 2;
    const int Y = Line->DrawRect.top + Line->DrawRect.Height() - 10;
    // Hover, press and a first pixel of movement happen untimed, so the loop measures steps of a
    // drag already begun.
    B.C()->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(X, Y));
    B.C()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y));
    B.C()->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(X + 1, Y));
    int Dx = 2;
    for (auto _ : State)
    {
        B.C()->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(X + Dx, Y));
        Dx = Dx == 2 ? 3 : 2;
    }
    // Read while the button is still held, so it tells the mode the timed steps ran in.
    State.counters["dragging"] = B.C()->Mode() == 1001 ? 1 : 0;
    B.C()->Perform(WM_LBUTTONUP, 0, MAKELPARAM(X + Dx, Y));
}
BENCHMARK(ClipDragStep)->Unit(benchmark::kMicrosecond);

void MemoryAfterWholeAxisAndEveryRow(benchmark::State& State)
{
    TBench& B = Bench();
    // Taken after the bench is built, so the growth leaves out the clips themselves.
    const long Before = ResidentKb();
    for (auto _ : State)
    {
        B.Ruler->ZoomFull();
        TspSkinScrollBar* Bar = B.Timeline->VScrollBar();
        for (int P = 0; P <= Bar->Max(); P += B.C()->GetLineHeight())
            Bar->SetPosition(P);
        Bar->SetPosition(0);
    }
    State.counters["rss_growth_MB"] = static_cast<double>(ResidentKb() - Before) / 1024.0;
}
BENCHMARK(MemoryAfterWholeAxisAndEveryRow)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
