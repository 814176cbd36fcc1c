// The sample pages of the catalogue family: the video-effect catalogue over a sample picture
// painted here (with an overlay picture for "Image"), the audio-effect catalogue with icons drawn
// here, the trajectory catalogue loading the sample presets file beside the gallery, and a
// storyboard of generated frames with captions, badges, a text frame, a disabled frame and
// transitions between two pictures.

#include "GalleryPages.h"

#include "catalogue/StoryBoard.h"
#include "catalogue/TAudioEffectListView.h"
#include "catalogue/TOverlayTrajectoryListView.h"
#include "catalogue/TVideoEffectListView.h"
#include "skin/TspPngImage.h"
#include "utils/VS3.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TImageList.h"
#include "vcl/TWinControl.h"

#include <memory>

namespace
{
std::unique_ptr<TBitmap> NewPicture(int W, int H, TColor Back)
{
    auto B = std::make_unique<TBitmap>();
    B->SetSize(W, H);
    B->Canvas()->Brush()->SetColor(Back);
    B->Canvas()->FillRect(TRect(0, 0, W, H));
    return B;
}

void Block(TBitmap* B, int L, int T, int R, int Bottom, TColor Color)
{
    B->Canvas()->Brush()->SetColor(Color);
    B->Canvas()->FillRect(TRect(L, T, R, Bottom));
}

void SkinCatalogue(TStaticListView* View, const TGalleryContext& Context)
{
    if (Context.Skin)
        View->SetSkinData(Context.Skin);
    // The first item is selected; with the list not focused (the class list has the focus) a
    // hidden selection would leave its caption in the selected text colour on the plain background.
    View->SetHideSelection(false);
}

void BuildVideoEffectsPage(TComponent* Made, const TGalleryContext& Context)
{
    auto* View = static_cast<TVideoEffectListView*>(Made);
    AddGalleryLabel(Context.Page, "Every effect on the sample picture; hover an icon to animate it", 10, 6, 560);
    // A sample that is neither symmetric nor grey: sky, ground, a sun at the left, a red house.
    auto Sample = NewPicture(GalleryVideoSampleWidth, GalleryVideoSampleHeight, 0xE0A040);
    Block(Sample.get(), 0, 44, 96, 72, 0x309030);
    Block(Sample.get(), 10, 8, 26, 24, 0x30E0F0);
    Block(Sample.get(), 56, 30, 84, 56, 0x2020C0);
    Block(Sample.get(), 64, 42, 72, 56, 0x103060);
    auto* Images = new TImageList(Context.Page, GalleryVideoSampleWidth, GalleryVideoSampleHeight);
    Images->Add(Sample.get(), nullptr);
    auto Overlay = NewPicture(24, 18, 0xFFFFFF);
    Block(Overlay.get(), 4, 4, 20, 14, 0x8000C0);
    TspPngImage Png;
    Png.Assign(Overlay.get());
    View->SetParent(Context.Page);
    View->SetBounds(10, 26, 560, 480);
    View->SetLargeImages(Images);
    View->SetImage(&Png);
    View->Fill(-1);
    SkinCatalogue(View, Context);
}

void BuildAudioEffectsPage(TComponent* Made, const TGalleryContext& Context)
{
    auto* View = static_cast<TAudioEffectListView*>(Made);
    AddGalleryLabel(Context.Page, "The audio effects with icons 900-916 drawn in code", 10, 6, 560);
    auto* Large = new TImageList(Context.Page, 40, 40);
    for (int Id = 0; Id < 17; ++Id)
    {
        auto Icon = NewPicture(40, 40, static_cast<TColor>(0x604020 + Id * 0x000A08));
        TCanvas* C = Icon->Canvas();
        C->Pen()->SetColor(0xFFFFFF);
        C->Pen()->SetWidth(2);
        // A wave whose frequency tells the effect apart.
        C->MoveTo(2, 20);
        for (int X = 2; X < 38; X += 2)
            C->LineTo(X, 20 + ((X / (2 + Id % 5)) % 2 ? 10 : -10) * (1 + Id % 3) / 3);
        Large->Add(Icon.get(), nullptr);
    }
    auto* Small = new TImageList(Context.Page, 16, 16);
    auto Note = NewPicture(16, 16, 0x604020);
    Small->Add(Note.get(), nullptr);
    View->SetParent(Context.Page);
    View->SetBounds(10, 26, 560, 480);
    View->SetLargeImages(Large);
    View->SetSmallImages(Small);
    View->Fill(-1);
    SkinCatalogue(View, Context);
}

void BuildTrajectoriesPage(TComponent* Made, const TGalleryContext& Context)
{
    auto* View = static_cast<TOverlayTrajectoryListView*>(Made);
    AddGalleryLabel(Context.Page, "The built-in paths and those of the sample presets file", 10, 6, 560);
    auto* Large = new TImageList(Context.Page, GalleryTrajectoryWidth, GalleryTrajectoryHeight);
    auto None = NewPicture(GalleryTrajectoryWidth, GalleryTrajectoryHeight, 0xE5E5E5);
    None->Canvas()->Pen()->SetColor(0x4B4B4B);
    None->Canvas()->MoveTo(16, 12);
    None->Canvas()->LineTo(48, 36);
    None->Canvas()->MoveTo(48, 12);
    None->Canvas()->LineTo(16, 36);
    Large->Add(None.get(), nullptr);
    View->SetParent(Context.Page);
    View->SetBounds(10, 26, 560, 480);
    View->SetLargeImages(Large);
#ifdef QEL_GALLERY_PRESETS
    View->SetLoadPresetPath(QEL_GALLERY_PRESETS);
#endif
    View->Load();
    SkinCatalogue(View, Context);
}

// A frame picture of one colour with a darker band, as a video frame.
IUnknown* FramePicture(int W, int H, TColor Color)
{
    auto B = NewPicture(W, H, Color);
    Block(B.get(), 0, H * 2 / 3, W, H, static_cast<TColor>((Color >> 1) & 0x7F7F7F));
    IUnknown* Frame = nullptr;
    VS3::BitmapToVideoData(B.get(), &Frame, true, false);
    return Frame;
}

void BuildStoryBoardPage(TComponent* Made, const TGalleryContext& Context)
{
    auto* Board = static_cast<StoryBoard*>(Made);
    AddGalleryLabel(Context.Page,
                    "Frames with captions and badges, a wide picture, a text frame, a disabled frame and "
                    "transitions from A to B",
                    10, 6, 560);
    Board->SetParent(Context.Page);
    Board->SetBounds(10, 26, 560, 300);
    Board->SetFrameWidth(GalleryFrameWidth);
    Board->SetFrameHeight(GalleryFrameHeight);
    Board->SetTransWidth(40);
    Board->SetTransHeight(30);
    Board->SetHideSelection(false);
    auto A = NewPicture(16, 12, GalleryTransitionA);
    auto B = NewPicture(16, 12, GalleryTransitionB);
    auto Effect = NewPicture(10, 10, 0x00A5FF);
    auto Color = NewPicture(10, 10, 0xA000A0);
    TspPngImage Png;
    Png.Assign(A.get());
    Board->SetTransImageA(&Png);
    Png.Assign(B.get());
    Board->SetTransImageB(&Png);
    Png.Assign(Effect.get());
    Board->SetEffectImage(&Png);
    Png.Assign(Color.get());
    Board->SetColorCorrectionImage(&Png);
    const TColor Colors[] = {0x3060C0, GalleryWideColor, 0x40A040, 0xA04040, 0x808000, 0x606060};
    Board->Insert(-1, 6);
    for (int i = 0; i < 6; ++i)
    {
        SBItem* Item = Board->GetItems(i);
        Item->Frame->SetCaption("Shot " + std::to_string(i + 1));
        Item->Frame->SetHint("Frame " + std::to_string(i + 1));
        if (i == 3)
            Item->Frame->SetText("A frame without a picture shows its text");
        else
        {
            // Shot 2 is wider than its box: it shows letterboxed.
            IUnknown* Picture = i == 1 ? FramePicture(64, 20, Colors[i]) : FramePicture(32, 24, Colors[i]);
            Item->Frame->SetImage(Picture);
            if (Picture)
                Picture->Release();
        }
        Item->Frame->SetEffect(i == 0 || i == 2);
        Item->Frame->SetColorCorrection(i == 0);
        Item->Frame->SetEnabled(i != 5);
        Item->Transition->SetType(i % 7);
        Item->Transition->SetDuration(i == 4 ? 0 : 1);
    }
    Board->SetSelectedFrame(Board->GetItems(GallerySelectedFrame)->Frame);
    if (Context.Skin)
        Board->SetSkinData(Context.Skin);
}
} // namespace

void RegisterCatalogueGallery()
{
    Videoeffectlistview::Register();
    Audioeffectlistview::Register();
    Overlaytrajectorylistview::Register();
    Storyboard::Register();
    RegisterGalleryPage("TVideoEffectListView", BuildVideoEffectsPage);
    RegisterGalleryPage("TAudioEffectListView", BuildAudioEffectsPage);
    RegisterGalleryPage("TOverlayTrajectoryListView", BuildTrajectoriesPage);
    RegisterGalleryPage("StoryBoard", BuildStoryBoardPage);
}
