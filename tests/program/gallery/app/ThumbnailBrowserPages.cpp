// The thumbnail browser's sample page: a folder the page writes (two folders and twelve pictures
// of known colours) shown with thumbnails left of their captions, one cell of the third row
// selected. The page counts as settled once the thumbnails of the pictures in view are made.

#include "GalleryPages.h"

#include "controls-extra/TKVDTBItem.h"
#include "controls-extra/TKVDThumbTread.h"
#include "controls-extra/TKVDThumbnailBrowser.h"
#include "gdi/ImageCodecs.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// Pictures of the page: name and colour (R, G, B).
struct TSamplePicture
{
    const char* Name;
    std::uint8_t R, G, B;
};
constexpr TSamplePicture SamplePictures[] = {
    {"Amber.jpg", 0xFF, 0xBF, 0x00},   {"Blue.png", 0x20, 0x40, 0xE0},   {"Coral.jpg", 0xFF, 0x7F, 0x50},
    {"Crimson.png", 0xDC, 0x14, 0x3C}, {"Forest.jpg", 0x22, 0x8B, 0x22}, {"Gold.bmp", 0xFF, 0xD7, 0x00},
    {"Indigo.jpg", 0x4B, 0x00, 0x82},  {"Lime.png", 0x32, 0xCD, 0x32},   {"Navy.jpg", 0x00, 0x00, 0x80},
    {"Orchid.png", 0xDA, 0x70, 0xD6},  {"Teal.jpg", 0x00, 0x80, 0x80},   {"Tomato.bmp", 0xFF, 0x63, 0x47},
};

// Writes the sample folder (anew each time) under the test root when one is set, else under the
// system's temporary folder.
std::string WriteSampleFolder()
{
    namespace fs = std::filesystem;
    const char* Root = std::getenv("QEL_ROOT");
    const fs::path Folder = (Root && *Root ? fs::path(Root) : fs::temp_directory_path()) / "qel-gallery-pictures";
    std::error_code Ec;
    fs::remove_all(Folder, Ec);
    fs::create_directories(Folder / "Holidays", Ec);
    fs::create_directories(Folder / "Recordings", Ec);
    for (const TSamplePicture& P : SamplePictures)
    {
        gdi::RasterImage Image(120, 90);
        for (int Y = 0; Y < Image.Height(); ++Y)
            for (int X = 0; X < Image.Width(); ++X)
            {
                std::uint8_t* Px = Image.Row(Y) + X * 4;
                Px[0] = P.B, Px[1] = P.G, Px[2] = P.R, Px[3] = 255;
            }
        const std::string Path = (Folder / P.Name).string();
        const std::string Ext = fs::path(Path).extension().string();
        gdi::WriteFileBytes(Path, Ext == ".png"   ? gdi::EncodePng(Image)
                                  : Ext == ".bmp" ? gdi::EncodeBmp(Image, 24)
                                                  : gdi::EncodeJpeg(Image, 95));
    }
    return Folder.string();
}

void BuildThumbnailBrowserPage(TComponent* Made, const TGalleryContext& Context)
{
    auto* Browser = static_cast<TKVDThumbnailBrowser*>(Made);
    AddGalleryLabel(Context.Page, "A folder with thumbnails: double-click a folder or \"Level Up\", Backspace, Enter",
                    20, 20, 560);
    Browser->SetParent(Context.Page);
    Browser->SetBounds(20, 40, 530, 340);
    if (Context.Skin)
        Browser->SetSkinData(Context.Skin);
    Browser->SetViewStyle(tbbPreviewLeft);
    Browser->SetThumbnailWidth(48);
    Browser->SetThumbnailHeight(48);
    Browser->SetCaptionWidth(100);
    Browser->SetDirectory(WriteSampleFolder());
    SetGalleryPageReady([Browser, Selected = false]() mutable {
        // The grid exists once the page has its window: then one cell of the third row (three
        // cells a row) is selected.
        TKVDListViewer* Viewer = Browser->Viewer();
        if (Viewer && !Selected && Viewer->Count() > 7)
        {
            Viewer->GetItem(7)->SetSelected(true);
            Viewer->Invalidate();
            Selected = true;
        }
        if (!Viewer || !Browser->ThumbThread() || Browser->ThumbThread()->QueueCount() > 0)
            return false;
        for (int I = 0; I < Viewer->Count(); ++I)
            if (const TKVDTBItem* Rec = Browser->ItemRecord(I); Rec && Rec->Thumbnail)
                return true;
        return false;
    });
}
} // namespace

void RegisterThumbnailBrowserGallery()
{
    Kvdthumbnailbrowser::Register();
    RegisterGalleryPage("TKVDThumbnailBrowser", BuildThumbnailBrowserPage);
}
