/*
 * Checks the arguments, converts the frame to 32-bit BGRA in a memory image, then encodes that
 * image and writes it to disk. Bad arguments and failed conversions come back as error codes.
 */
#include "media/image/CBrolig3.h"

#include "com/ComPtr.h"
#include "com/ObjectMap.h"
#include "gdi/ImageCodecs.h"
#include "media/core/FrameScaler.h"
#include "media/core/QELOstrel3.h"

#include <filesystem>
#include <system_error>

QEL_OBJECT_ENTRY_AUTO(CLSID_Brolig3, CBrolig3);

HRESULT CBrolig3::SaveImage2(IUnknown* frame, LONG format, BSTR path, VARIANT_BOOL* success)
{
    if (!success)
        return E_POINTER;
    *success = VARIANT_FALSE;
    const std::string file = com::BstrToString(path);
    ComPtr<IQELUncompressedVideoFrame> picture;
    if (!frame || file.empty() || FAILED(frame->QueryInterface(IID_PPV_ARGS(&picture))))
        return E_INVALIDARG;
    if (format != QEL_IMAGE_BMP)
        return E_INVALIDARG;
    media::PictureRef source;
    if (!media::FramePicture(picture, source))
        return E_INVALIDARG;
    gdi::RasterImage image(source.Width, source.Height);
    BYTE* data[4] = {image.Pixels().data(), nullptr, nullptr, nullptr};
    // Four bytes per BGRA pixel with no row padding: a 720-pixel row takes 2880 bytes. The picture
    // is not scaled, as the target size equals the source size.
    const int stride[4] = {source.Width * 4, 0, 0, 0};
    media::FrameScaler scaler;
    if (!scaler.Convert(source, data, stride, source.Width, source.Height, AV_PIX_FMT_BGRA))
        return E_FAIL;
    try
    {
        gdi::WriteFileBytes(file, gdi::EncodeBmp(image, 24));
    }
    catch (const std::exception&)
    {
        // A half-written file is no picture: none is left.
        std::error_code error;
        std::filesystem::remove(file, error);
        // A failed write is reported through success, which is still VARIANT_FALSE, and not
        // through the HRESULT.
        return S_OK;
    }
    *success = VARIANT_TRUE;
    return S_OK;
}
