// Feeds arbitrary bytes to the picture decoders as a file's contents: the format is told by the
// first bytes as the program's readers tell it (PNG, JPEG or BMP), and a JPEG is also read as the
// thumbnail browser reads it, its header first and then decoded at the smallest scale that covers
// a thumbnail. A damaged picture may only raise the codecs' own error; a decoded one has the size
// its pixels fill.
#include "FuzzCheck.h"
#include "gdi/ImageCodecs.h"

#include <cstddef>
#include <cstdint>

namespace
{
// The thumbnail browser's thumbnails: 40 x 40 unless the window sets another size.
constexpr int ThumbWidth = 40, ThumbHeight = 40;

void CheckDecoded(const gdi::RasterImage& Image)
{
    fuzz::Check(Image.Width() > 0 && Image.Height() > 0 &&
                    Image.Pixels().size() == static_cast<std::size_t>(Image.Width()) * Image.Height() * 4,
                "a decoded picture has the size its pixels fill");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    try
    {
        CheckDecoded(gdi::DecodeImage(Data, Size));
    }
    catch (const gdi::ImageCodecError&)
    {
        // A damaged picture: the codecs' own error is the answer.
    }
    int Width = 0, Height = 0;
    if (gdi::DetectImageFormat(Data, Size) == gdi::ImageFormat::Jpeg && gdi::ReadJpegSize(Data, Size, Width, Height))
    {
        try
        {
            CheckDecoded(gdi::DecodeJpegScaled(Data, Size, ThumbWidth, ThumbHeight));
        }
        catch (const gdi::ImageCodecError&)
        {
            // Damaged past its header, as above.
        }
    }
    return 0;
}
