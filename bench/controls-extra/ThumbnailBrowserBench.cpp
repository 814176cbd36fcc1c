// The thumbnail browser on a written folder of 5,000 JPEG pictures (headless display, real
// clock): Directory set until the first page is painted; memory per listed item after the listing
// and once every item has its 40 x 40 thumbnail; one file appearing until the grid is repainted
// with it; and one thumbnail of a 1920 x 1080 JPEG against FFmpeg's MJPEG decoder with swscale,
// printed as our time over FFmpeg's.

#include "controls-extra/TKVDTBItem.h"
#include "controls-extra/TKVDThumbTread.h"
#include "controls-extra/TKVDThumbnailBrowser.h"
#include "display/Display.h"
#include "gdi/GdiPlus.h"
#include "gdi/ImageCodecs.h"
#include "mpeg/FfmpegHandles.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "vcl/TThread.h"
#include "win/WindowMessaging.h"

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Number of files in the listed folder. It is large enough that the cost per item outweighs the
// fixed cost of the form and the browser in both the time and the memory figures.
constexpr int kPictures = 5000;

gdi::RasterImage Gradient(int W, int H, int Seed)
{
    // Bytes 0 and 1 ramp across and down the picture, and byte 2 is one flat value per seed. The
    // ramps stop just short of full: at W = 320 the last column gives 319 * 255 / 320 = 254. Seed
    // * 37 wraps at 256, so seed 7 gives 259 - 256 = 3, yet the sixteen seeds used for the folder
    // still give sixteen different values.
    gdi::RasterImage Image(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
        {
            std::uint8_t* P = Image.Row(Y) + X * 4;
            P[0] = static_cast<std::uint8_t>(X * 255 / W);
            P[1] = static_cast<std::uint8_t>(Y * 255 / H);
            P[2] = static_cast<std::uint8_t>(Seed * 37);
            P[3] = 255;
        }
    return Image;
}

// The folder of pictures (320 x 240 JPEGs), written once per run, and a 1920 x 1080 JPEG.
struct TSampleFolder
{
    TSampleFolder()
    {
        // The process id in the name keeps two runs at the same time from writing to, or deleting,
        // each other's folder.
        Folder = (fs::temp_directory_path() / ("qel-bench-pictures-" + std::to_string(getpid()))).string();
        fs::create_directories(Folder + "/pictures");
        // Only sixteen pictures are encoded and their bytes are reused in turn, so p00016.jpg is
        // identical to p00000.jpg. That saves thousands of encodings during setup while every
        // listed file is still a complete JPEG. The five-digit padding makes name order equal to
        // number order.
        for (int I = 0; I < 16; ++I)
            Variants.push_back(gdi::EncodeJpeg(Gradient(320, 240, I), 85));
        for (int I = 0; I < kPictures; ++I)
        {
            char Name[32];
            std::snprintf(Name, sizeof Name, "/pictures/p%05d.jpg", I);
            gdi::WriteFileBytes(Folder + Name, Variants[static_cast<size_t>(I % 16)]);
        }
        // The large picture lies beside the pictures folder, not in it, so it never shows up in
        // the listing or changes the item count.
        Large = Folder + "/large.jpg";
        gdi::WriteFileBytes(Large, gdi::EncodeJpeg(Gradient(1920, 1080, 3), 90));
    }
    ~TSampleFolder() { fs::remove_all(Folder); }
    std::string Pictures() const { return Folder + "/pictures"; }

    std::string Folder;
    std::string Large;
    std::vector<std::vector<std::uint8_t>> Variants;
};

TSampleFolder& Samples()
{
    // Built on the first call and destroyed at normal process exit, which is when the folder is
    // deleted. A run that is killed leaves its folder behind.
    static TSampleFolder Folder;
    return Folder;
}

// A shown form with a browser (thumbnails left of captions, as the program uses it).
struct TBrowserForm
{
    TBrowserForm()
    {
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 800, 600);
        // The form is passed as owner, so it deletes the browser; Browser is a plain pointer that
        // must not be deleted here or used after Form is reset.
        Browser = new TKVDThumbnailBrowser(Form.get());
        Browser->SetParent(Form.get());
        Browser->SetBounds(0, 0, 800, 600);
        Browser->SetViewStyle(tbbPreviewLeft);
        Form->Show();
        Pump();
    }
    ~TBrowserForm()
    {
        Form.reset();
        Pump();
    }
    // A fixed number of passes rather than a wait for some state, so it returns even when other
    // work is still pending.
    static void Pump()
    {
        for (int I = 0; I < 3; ++I)
            Application->ProcessMessages();
    }
    std::unique_ptr<TForm> Form;
    TKVDThumbnailBrowser* Browser = nullptr;
};

std::size_t HeapInUse()
{
    // uordblks counts the bytes in allocated chunks, not the size of the process, so two readings
    // can be subtracted to get what was allocated and kept between them.
    malloc_trim(0);
    return mallinfo2().uordblks;
}

void DirectoryToFirstPage(benchmark::State& State)
{
    const std::string Folder = Samples().Pictures();
    TBrowserForm F;
    for (auto _ : State)
    {
        // Going to the root first makes the next call a real change of folder in every iteration.
        // Both calls and the repaint lie inside the measured time.
        F.Browser->SetDirectory("/");
        F.Browser->SetDirectory(Folder);
        F.Browser->Viewer()->Repaint();
    }
    State.counters["items"] = F.Browser->Viewer()->Count();
}
BENCHMARK(DirectoryToFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void MemoryPerItem(benchmark::State& State)
{
    const std::string Folder = Samples().Pictures();
    TBrowserForm F;
    F.Browser->SetDirectory("/");
    for (auto _ : State)
    {
        // Read while the root is listed, so the browser, the form and the sample data are already
        // in the baseline and cancel out of both counters.
        const std::size_t Before = HeapInUse();
        F.Browser->SetDirectory(Folder);
        const std::size_t Listed = HeapInUse();
        // Every item's thumbnail as the thumbnail thread makes it (40 x 40 from the file).
        const int Count = F.Browser->Viewer()->Count();
        for (int I = 0; I < Count; ++I)
        {
            // Folder entries and positions without a record get no thumbnail, though they still
            // count in the divisor below.
            TKVDTBItem* Rec = F.Browser->ItemRecord(I);
            if (!Rec || Rec->IsFolder)
                continue;
            std::unique_ptr<Gdiplus::Bitmap> Loaded(
                Gdiplus::Bitmap::FromFile(Samples().Pictures() + "/" + Rec->Name, FALSE));
            // The record takes ownership of the thumbnail, while the full picture in Loaded is
            // freed at the end of each pass. Only the small pictures therefore remain when the
            // heap is read again.
            Rec->Thumbnail.reset(Loaded->GetThumbnailImage(40, 40));
            Rec->ImageWidth = static_cast<int>(Loaded->GetWidth());
            Rec->ImageHeight = static_cast<int>(Loaded->GetHeight());
        }
        const std::size_t Thumbed = HeapInUse();
        State.counters["listed_B_per_item"] = static_cast<double>(Listed - Before) / Count;
        // Measured from the same baseline as the listing, so this figure includes it. With 400
        // bytes listed and 7,000 with thumbnails, the thumbnails themselves account for 6,600
        // bytes per item.
        State.counters["thumbs_B_per_item"] = static_cast<double>(Thumbed - Before) / Count;
        F.Browser->SetDirectory("/");
    }
}
BENCHMARK(MemoryPerItem)->Unit(benchmark::kMillisecond)->Iterations(1);

void FileAppearsToRepaint(benchmark::State& State)
{
    const std::string Folder = Samples().Pictures();
    TBrowserForm F;
    F.Browser->SetDirectory(Folder);
    F.Browser->Viewer()->Repaint();
    int N = 0;
    for (auto _ : State)
    {
        State.PauseTiming();
        // A new name for each iteration, so each notice announces a file the grid has not shown
        // before. Writing the file is kept out of the measured time.
        const std::string Name = "new" + std::to_string(N++) + ".jpg";
        gdi::WriteFileBytes(Folder + "/" + Name, Samples().Variants[0]);
        State.ResumeTiming();
        // The watcher's notice, as it sends it; then the repaint that shows the new cell.
        SendMessage(F.Browser->Handle(), WM_FOLDERITEMCHANGED, reinterpret_cast<WPARAM>(Name.data()),
                    static_cast<LPARAM>(Name.size()));
        F.Browser->Viewer()->Repaint();
        State.PauseTiming();
        fs::remove(Folder + "/" + Name);
        // Taking the file out again brings the folder and the grid back to their former size, so
        // later iterations do not work on a longer list. The message carries a bare pointer and a
        // length; SendMessage returns only after it has been handled, so Name outlives its use.
        // Posting it instead would leave a dangling pointer.
        SendMessage(F.Browser->Handle(), WM_FOLDERITEMREMOVED, reinterpret_cast<WPARAM>(Name.data()),
                    static_cast<LPARAM>(Name.size()));
        State.ResumeTiming();
    }
}
BENCHMARK(FileAppearsToRepaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Mean seconds per thumbnail, left by the two benchmarks for the ratio. Benchmarks run in the
// order they are registered, so ThumbnailOurs must stay above ThumbnailFfmpeg. A value stays 0
// when a filter leaves its benchmark out.
double GThumbnailOurs = 0, GThumbnailFfmpeg = 0;

void ThumbnailOurs(benchmark::State& State)
{
    ULONG_PTR Token = 0;
    Gdiplus::GdiplusStartupInput Input;
    Gdiplus::GdiplusStartup(&Token, &Input, nullptr);
    const std::string Path = Samples().Large;
    const auto Start = std::chrono::steady_clock::now();
    std::int64_t Runs = 0;
    for (auto _ : State)
    {
        std::unique_ptr<Gdiplus::Bitmap> Loaded(Gdiplus::Bitmap::FromFile(Path, FALSE));
        std::unique_ptr<Gdiplus::Image> Thumb(Loaded->GetThumbnailImage(40, 40));
        benchmark::DoNotOptimize(Thumb.get());
        ++Runs;
    }
    // The library may call this function several times with growing iteration counts; each call
    // overwrites the mean, and the last one stands. For example, 3 s over 200 runs stores 0.015,
    // which main prints as 15.00 ms.
    GThumbnailOurs = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count() / Runs;
    Gdiplus::GdiplusShutdown(Token);
}
BENCHMARK(ThumbnailOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The steps of ours apart: decoding alone, decoding into a picture, scaling the picture.
void ThumbnailStepDecode(benchmark::State& State)
{
    // Read before the loop, so disk access is not part of the decoding time.
    const std::vector<std::uint8_t> File = gdi::ReadFileBytes(Samples().Large);
    for (auto _ : State)
        benchmark::DoNotOptimize(gdi::DecodeJpeg(File.data(), File.size()).Width());
}
BENCHMARK(ThumbnailStepDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void ThumbnailStepScale(benchmark::State& State)
{
    std::unique_ptr<Gdiplus::Bitmap> Loaded(Gdiplus::Bitmap::FromFile(Samples().Large, FALSE));
    for (auto _ : State)
    {
        std::unique_ptr<Gdiplus::Image> Thumb(Loaded->GetThumbnailImage(40, 40));
        benchmark::DoNotOptimize(Thumb.get());
    }
}
BENCHMARK(ThumbnailStepScale)->Unit(benchmark::kMillisecond)->UseRealTime();

void ThumbnailFfmpeg(benchmark::State& State)
{
    const std::vector<std::uint8_t> Bytes = gdi::ReadFileBytes(Samples().Large);
    const AVCodec* Codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    const auto Start = std::chrono::steady_clock::now();
    std::int64_t Runs = 0;
    for (auto _ : State)
    {
        // The same steps as ours: read the file, decode it whole, scale to 40 x 40 RGBA.
        const std::vector<std::uint8_t> File = gdi::ReadFileBytes(Samples().Large);
        // A new context, frame and scaler for each run, because our side also starts from nothing
        // each time. Reusing them would favour FFmpeg in the ratio.
        mpeg::CodecContextPtr Context(avcodec_alloc_context3(Codec));
        avcodec_open2(Context.get(), Codec, nullptr);
        mpeg::PacketPtr Packet = mpeg::NewPacket();
        // The packet only borrows these bytes. File is declared before it and so outlives it.
        Packet->data = const_cast<std::uint8_t*>(File.data());
        Packet->size = static_cast<int>(File.size());
        mpeg::FramePtr Frame = mpeg::NewFrame();
        avcodec_send_packet(Context.get(), Packet.get());
        avcodec_receive_frame(Context.get(), Frame.get());
        // The scaler can be made only now, since the size and pixel format are known once the
        // frame has been decoded.
        mpeg::ScalerPtr Scaler(sws_getContext(Frame->width, Frame->height, static_cast<AVPixelFormat>(Frame->format),
                                              40, 40, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        std::uint8_t* Planes[4];
        int Lines[4];
        // All planes share one block that starts at Planes[0], so freeing that pointer releases
        // everything. A line is 40 * 4 = 160 bytes, already a multiple of the alignment of 16.
        av_image_alloc(Planes, Lines, 40, 40, AV_PIX_FMT_BGRA, 16);
        sws_scale(Scaler.get(), Frame->data, Frame->linesize, 0, Frame->height, Planes, Lines);
        benchmark::DoNotOptimize(Planes[0]);
        av_freep(&Planes[0]);
        ++Runs;
    }
    GThumbnailFfmpeg = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count() / Runs;
    State.counters["ours_over_ffmpeg"] = GThumbnailFfmpeg > 0 ? GThumbnailOurs / GThumbnailFfmpeg : 0;
    (void)Bytes;
}
BENCHMARK(ThumbnailFfmpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    // The headless display has to be chosen before the application and any form come up.
    display::UseHeadless();
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    // Writes the sample files up front, so no benchmark includes that work. The goal in the final
    // line is only printed: the exit code is 0 whether or not it is met.
    Samples();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("thumbnail of a 1920x1080 JPEG: ours %.2f ms, FFmpeg %.2f ms, ours / FFmpeg = %.2f (goal <= 1.5)\n",
                GThumbnailOurs * 1000, GThumbnailFfmpeg * 1000,
                GThumbnailFfmpeg > 0 ? GThumbnailOurs / GThumbnailFfmpeg : 0.0);
    benchmark::Shutdown();
    return 0;
}
