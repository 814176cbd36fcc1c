// JPEG through libjpeg. libjpeg reports errors by calling error_exit, which must not return; it
// jumps back to a setjmp point here. The functions that hold a setjmp point keep no C++ objects
// with destructors and change no local after setjmp, so the jump skips nothing that needs
// cleaning up; the callers own the buffers and destroy the libjpeg objects.

#include "gdi/ImageCodecs.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg defines TRUE and FALSE as macros where they are not defined yet; in a batched build they
// would reach the next files, which mean the platform's own constants. Its flags are plain ints.
#undef TRUE
#undef FALSE

namespace
{
// The most memory libjpeg may take for its own work: beyond it the decoder fails instead of
// allocating. The coefficients of a progressive picture are held whole, at any output scale: 2
// bytes a pixel for each full-size component, 96 MiB for three at MaxDecodedPixels.
constexpr long MaxDecoderMemory = 128L << 20;

struct ErrorManager
{
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->Message);
    std::longjmp(err->Jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level)
{
    // A picture that ends early, at the end of the data or at a marker within it, is an error here,
    // not a grey lower half: else a few bytes could claim a picture of any size and have it made.
    if (level < 0 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER))
        ErrorExit(cinfo);
}

void InstallErrorManager(ErrorManager& err)
{
    jpeg_std_error(&err.Base);
    err.Base.error_exit = ErrorExit;
    err.Base.emit_message = EmitMessage;
    err.Message[0] = '\0';
}

// Reads the header and sets the output scale to scaleNum / 8 (8: full size); false on error (the
// message in err). A reduced scale uses the fast transform and plain chroma upsampling: the
// picture is made smaller still afterwards, which hides their small errors.
bool ReadHeader(jpeg_decompress_struct* cinfo, ErrorManager* err, const unsigned char* data, unsigned long size,
                unsigned scaleNum)
{
    if (setjmp(err->Jump))
        return false;
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = MaxDecoderMemory;
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, true);
    cinfo->out_color_space = JCS_EXT_BGRA;
    cinfo->scale_num = scaleNum;
    cinfo->scale_denom = 8;
    if (scaleNum < 8)
    {
        cinfo->dct_method = JDCT_IFAST;
        cinfo->do_fancy_upsampling = false;
    }
    jpeg_calc_output_dimensions(cinfo);
    return true;
}

// Starts decompressing, which checks the tables the picture's scans need (and reads every scan of a
// progressive picture); false on error.
bool StartPixels(jpeg_decompress_struct* cinfo, ErrorManager* err)
{
    if (setjmp(err->Jump))
        return false;
    jpeg_start_decompress(cinfo);
    return true;
}

bool ReadPixels(jpeg_decompress_struct* cinfo, ErrorManager* err, unsigned char* pixels, unsigned stride)
{
    if (setjmp(err->Jump))
        return false;
    while (cinfo->output_scanline < cinfo->output_height)
    {
        JSAMPROW row = pixels + static_cast<size_t>(cinfo->output_scanline) * stride;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

bool WritePixels(jpeg_compress_struct* cinfo, ErrorManager* err, const unsigned char* pixels, unsigned width,
                 unsigned height, int quality, unsigned char** out, unsigned long* outSize)
{
    if (setjmp(err->Jump))
        return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, out, outSize);
    cinfo->image_width = width;
    cinfo->image_height = height;
    cinfo->input_components = 4;
    cinfo->in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, true);
    jpeg_start_compress(cinfo, true);
    while (cinfo->next_scanline < cinfo->image_height)
    {
        JSAMPROW row = const_cast<unsigned char*>(pixels) + static_cast<size_t>(cinfo->next_scanline) * width * 4;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

// A decompressor whose header has been read at a scale; the libjpeg object is destroyed with it.
struct Decompressor
{
    Decompressor(const void* data, size_t size, unsigned scaleNum)
    {
        if (!data || size == 0)
            throw gdi::ImageCodecError("JPEG: no data");
        std::memset(&Info, 0, sizeof Info);
        InstallErrorManager(Err);
        Info.err = &Err.Base;
        if (!ReadHeader(&Info, &Err, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size),
                        scaleNum))
        {
            jpeg_destroy_decompress(&Info);
            throw gdi::ImageCodecError(std::string("JPEG: ") + Err.Message);
        }
    }
    ~Decompressor() { jpeg_destroy_decompress(&Info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    gdi::RasterImage Pixels()
    {
        // A header claiming more than the caps is refused before anything of its size is allocated:
        // the picture's own size for the decoder's work, the decoded size for the pixels.
        if (static_cast<long long>(Info.image_width) * Info.image_height > gdi::MaxImagePixels ||
            static_cast<long long>(Info.output_width) * Info.output_height > gdi::MaxDecodedPixels)
            throw gdi::ImageCodecError("JPEG: picture too large (" + std::to_string(Info.image_width) + " x " +
                                       std::to_string(Info.image_height) + ")");
        // The picture's memory is taken only once the stream has shown the tables its scans need: a
        // header alone, with a size within the cap, allocates nothing of that size.
        if (!StartPixels(&Info, &Err))
            throw gdi::ImageCodecError(std::string("JPEG: ") + Err.Message);
        gdi::RasterImage image(static_cast<int>(Info.output_width), static_cast<int>(Info.output_height));
        if (!ReadPixels(&Info, &Err, image.Pixels().data(), Info.output_width * 4))
            throw gdi::ImageCodecError(std::string("JPEG: ") + Err.Message);
        return image;
    }

    jpeg_decompress_struct Info;
    ErrorManager Err;
};

// The smallest n of n / 8 at which a side of length full still covers wanted.
unsigned ScaleCovering(unsigned full, int wanted)
{
    for (unsigned n = 1; n < 8; ++n)
        if ((static_cast<unsigned long long>(full) * n + 7) / 8 >= static_cast<unsigned long long>(std::max(wanted, 1)))
            return n;
    return 8;
}
} // namespace

namespace gdi
{
RasterImage DecodeJpeg(const void* data, size_t size)
{
    return Decompressor(data, size, 8).Pixels();
}

bool ReadJpegSize(const void* data, size_t size, int& width, int& height)
{
    try
    {
        Decompressor d(data, size, 8);
        width = static_cast<int>(d.Info.image_width);
        height = static_cast<int>(d.Info.image_height);
        return width > 0 && height > 0;
    }
    catch (const ImageCodecError&)
    {
        return false;
    }
}

RasterImage DecodeJpegScaled(const void* data, size_t size, int minWidth, int minHeight)
{
    int width = 0, height = 0;
    if (!ReadJpegSize(data, size, width, height))
        return DecodeJpeg(data, size); // raises the header's error
    const unsigned scale = std::max(ScaleCovering(static_cast<unsigned>(width), minWidth),
                                    ScaleCovering(static_cast<unsigned>(height), minHeight));
    return Decompressor(data, size, scale).Pixels();
}

std::vector<std::uint8_t> EncodeJpeg(const RasterImage& image, int quality)
{
    if (image.Width() <= 0 || image.Height() <= 0)
        throw ImageCodecError("JPEG: empty image");
    jpeg_compress_struct cinfo;
    ErrorManager err;
    std::memset(&cinfo, 0, sizeof cinfo);
    InstallErrorManager(err);
    cinfo.err = &err.Base;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    struct Destroy
    {
        jpeg_compress_struct* Info;
        unsigned char** Out;
        ~Destroy()
        {
            jpeg_destroy_compress(Info);
            std::free(*Out);
        }
    } destroy{&cinfo, &out};
    if (!WritePixels(&cinfo, &err, image.Pixels().data(), static_cast<unsigned>(image.Width()),
                     static_cast<unsigned>(image.Height()), std::clamp(quality, 0, 100), &out, &outSize))
        throw ImageCodecError(std::string("JPEG: ") + err.Message);
    return std::vector<std::uint8_t>(out, out + outSize);
}
} // namespace gdi
