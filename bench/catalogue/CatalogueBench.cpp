// The catalogue family's paces on the headless display: one hover tick of the video-effect
// catalogue at a 96 x 72 sample (script, five component calls, conversion and the item's repaint;
// goal 3 ms within the 15 ms pace), one storyboard animation tick composing two 320 x 240
// pictures (goal 5 ms within 25 ms), and Fill(-1) with its 71 previews (goal 300 ms).

#include "catalogue/StoryBoard.h"
#include "catalogue/TVideoEffectListView.h"
#include "com/Apartment.h"
#include "display/Display.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TForm.h"
#include "vcl/TImageList.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "win/Input.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void Pump()
{
    for (int i = 0; i < 3; ++i)
        Application->ProcessMessages();
}

std::unique_ptr<TBitmap> Picture(int W, int H, TColor Back, TColor Fore)
{
    auto B = std::make_unique<TBitmap>();
    B->SetSize(W, H);
    B->Canvas()->Brush()->SetColor(Back);
    B->Canvas()->FillRect(TRect(0, 0, W, H));
    B->Canvas()->Brush()->SetColor(Fore);
    B->Canvas()->FillRect(TRect(W / 4, H / 4, W * 3 / 4, H * 3 / 4));
    return B;
}

struct Setting
{
    Setting()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        display::UseHeadless();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 700, 500);
        Form->Show();
        Pump();
    }
    ~Setting()
    {
        Form.reset();
        Pump();
        CoUninitialize();
    }
    std::unique_ptr<TForm> Form;
};

TVideoEffectListView* NewCatalogue(TForm* Form)
{
    auto* Images = new TImageList(Form, 96, 72);
    auto Sample = Picture(96, 72, 0xE0A040, 0x2020C0);
    Images->Add(Sample.get(), nullptr);
    auto* View = new TVideoEffectListView(Form);
    View->SetParent(Form);
    View->SetBounds(0, 0, 680, 480);
    View->SetLargeImages(Images);
    return View;
}

void BM_VideoCatalogueHoverTick(benchmark::State& State)
{
    Setting S;
    TVideoEffectListView* View = NewCatalogue(S.Form.get());
    // The whole catalogue, as a user sees it: the hovered item repaints among the others.
    View->Fill(-1);
    Pump();
    TListItem* Blur = nullptr;
    for (int i = 0; i < View->Items()->Count() && !Blur; ++i)
        if (View->Items()->Item(i)->Caption() == "Blur")
            Blur = View->Items()->Item(i);
    Blur->MakeVisible(false);
    Pump();
    const TRect R = Blur->DisplayRect(drIcon);
    const TPoint P = View->ClientToScreen(TPoint((R.left + R.right) / 2, (R.top + R.bottom) / 2));
    WinInput::InjectMouseMove(P.x, P.y);
    Pump();
    // Items drawn, to show that a tick repaints the hovered item only.
    int Drawn = 0;
    View->OnCustomDrawItem = [&Drawn](TObject*, TListItem*, TCustomDrawState, bool&) { ++Drawn; };
    for (auto _ : State)
        View->OnTimer(nullptr);
    State.counters["items_drawn_per_tick"] = benchmark::Counter(Drawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VideoCatalogueHoverTick)->Unit(benchmark::kMillisecond);

void BM_StoryBoardAnimationTick(benchmark::State& State)
{
    Setting S;
    auto* Board = new StoryBoard(S.Form.get());
    Board->SetParent(S.Form.get());
    Board->SetBounds(0, 0, 600, 200);
    auto A = Picture(320, 240, 0x0000E0, 0x00E000);
    auto B = Picture(320, 240, 0xE00000, 0x00E0E0);
    TspPngImage Png;
    Png.Assign(A.get());
    Board->SetTransImageA(&Png);
    Png.Assign(B.get());
    Board->SetTransImageB(&Png);
    Board->Insert(-1, 3);
    Board->GetItems(0)->Transition->SetType(0);
    Board->GetItems(0)->Transition->SetDuration(1);
    Pump();
    Board->MouseMove(TShiftState(), 70, 30);
    // Paints of the hovered transition, to show that each tick composed it.
    int Painted = 0;
    Board->OnDrawItem = [&Painted](TObject*, SBItem*, SBItemType Type, TCanvas*, const TRect&) {
        Painted += Type == sbiTransition;
    };
    for (auto _ : State)
        Board->OnTimer(nullptr);
    State.counters["transitions_painted_per_tick"] = benchmark::Counter(Painted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StoryBoardAnimationTick)->Unit(benchmark::kMillisecond);

void BM_VideoCatalogueFillAll(benchmark::State& State)
{
    Setting S;
    TVideoEffectListView* View = NewCatalogue(S.Form.get());
    for (auto _ : State)
    {
        View->Fill(-1);
        Pump();
    }
}
BENCHMARK(BM_VideoCatalogueFillAll)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

BENCHMARK_MAIN();
