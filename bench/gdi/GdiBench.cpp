// One frame of typical control painting on a 720x576 surface: fills, a line of text and a blit.

#include "gdi/Gdi.h"

#include <benchmark/benchmark.h>

namespace
{
void FillTextBlit(benchmark::State& state)
{
    // Surfaces, brushes and text settings are made once outside the loop, so only the painting is
    // timed.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP frame = CreateCompatibleBitmap(nullptr, 720, 576);
    HGDIOBJ old = SelectObject(dc, frame);
    HDC srcDc = CreateCompatibleDC(nullptr);
    HBITMAP strip = CreateCompatibleBitmap(nullptr, 200, 100);
    HGDIOBJ oldStrip = SelectObject(srcDc, strip);
    HBRUSH back = CreateSolidBrush(RGB(30, 30, 40));
    HBRUSH cell = CreateSolidBrush(RGB(200, 200, 220));
    RECT all{0, 0, 720, 576};
    RECT stripRect{0, 0, 200, 100};
    FillRect(srcDc, &stripRect, cell);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    for (auto _ : state)
    {
        FillRect(dc, &all, back);
        // Cells start at x = 20, 130 and so on to 570; the last ends at 670, inside the 720
        // pixels.
        for (int i = 0; i < 6; ++i)
            BitBlt(dc, 20 + i * 110, 40, 100, 100, srcDc, 0, 0, SRCCOPY);
        RECT text{20, 200, 700, 230};
        DrawText(dc, "Channel 1 - The evening news", -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        // Completes any batched drawing, so its cost falls in this iteration.
        GdiFlush();
    }
    // The original bitmaps go back first, because a bitmap must not be deleted while selected into
    // a device context.
    SelectObject(srcDc, oldStrip);
    SelectObject(dc, old);
    DeleteObject(back);
    DeleteObject(cell);
    DeleteObject(strip);
    DeleteObject(frame);
    DeleteDC(srcDc);
    DeleteDC(dc);
}
BENCHMARK(FillTextBlit)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
