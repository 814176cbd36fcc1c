/*
 * Lays out up to three picture planes in the one buffer that the base class owns. The layout
 * relies on an order: size and colour space, then SetDefaultStrides, then AllocateBuffer with a
 * negative size, which asks FormatBufferSize for the total and calls OnBufferAllocated to set the
 * plane pointers. Changing the size or colour space later moves neither strides nor planes. A 5 by
 * 3 I420 picture gets strides 5, 3, 3 and rows 3, 2, 2, so 27 bytes with planes at 0, 15 and 21.
 */
#include "media/core/CQELUncompressedVideoFrame.h"

#include "com/ObjectMap.h"

#include <cstdlib>

QEL_OBJECT_ENTRY_AUTO(CLSID_CQELUncompressedVideoFrame, CQELUncompressedVideoFrame);

namespace
{
LONG BaseSpace(LONG colorSpace)
{
    return colorSpace & ~QEL_CS_BOTTOM_UP;
}

// Bytes per pixel of the packed colour spaces.
int PackedBytes(LONG space)
{
    switch (space)
    {
    case QEL_CS_YUY2:
    case QEL_CS_UYVY:
    case QEL_CS_YVYU:
    case QEL_CS_RGB555:
    case QEL_CS_RGB565:
        return 2;
    case QEL_CS_BGR:
        return 3;
    case QEL_CS_BGRA:
    case QEL_CS_ARGB:
        return 4;
    default:
        return 0;
    }
}
} // namespace

int CQELUncompressedVideoFrame::PlaneCount(LONG colorSpace)
{
    const LONG space = BaseSpace(colorSpace);
    if (space == QEL_CS_I420 || space == QEL_CS_YV12)
        return 3;
    // One packed plane when the pixel size is known; a count of 0 makes SetDefaultStrides fail and
    // FormatBufferSize return 0.
    return PackedBytes(space) ? 1 : 0;
}

HRESULT CQELUncompressedVideoFrame::set_Width(LONG value)
{
    FWidth = value;
    return S_OK;
}

HRESULT CQELUncompressedVideoFrame::set_Height(LONG value)
{
    FHeight = value;
    return S_OK;
}

HRESULT CQELUncompressedVideoFrame::set_AspectRatioX(LONG value)
{
    FAspectX = value;
    return S_OK;
}

HRESULT CQELUncompressedVideoFrame::set_AspectRatioY(LONG value)
{
    FAspectY = value;
    return S_OK;
}

HRESULT CQELUncompressedVideoFrame::set_ColorSpace(LONG value)
{
    FColorSpace = value;
    return S_OK;
}

HRESULT CQELUncompressedVideoFrame::set_Interlaced(VARIANT_BOOL value)
{
    FInterlaced = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CQELUncompressedVideoFrame::get_Stride(LONG plane, LONG* stride)
{
    if (plane < 0 || plane > 2)
        return E_INVALIDARG;
    return com::Out(stride, FStrides[static_cast<std::size_t>(plane)]);
}

HRESULT CQELUncompressedVideoFrame::set_Stride(LONG plane, LONG stride)
{
    // A negative stride would become a huge size_t in OnBufferAllocated; bottom-up order is marked
    // in the colour space instead.
    if (plane < 0 || plane > 2 || stride < 0)
        return E_INVALIDARG;
    FStrides[static_cast<std::size_t>(plane)] = stride;
    return S_OK;
}

HRESULT CQELUncompressedVideoFrame::get_Plane(LONG plane, BYTE** data)
{
    if (plane < 0 || plane > 2)
        return E_INVALIDARG;
    return com::Out(data, FPlanes[static_cast<std::size_t>(plane)]);
}

HRESULT CQELUncompressedVideoFrame::set_Plane(LONG plane, BYTE* data)
{
    if (plane < 0 || plane > 2)
        return E_INVALIDARG;
    // A plane must lie inside the frame's own buffer, so that it never outlives what it points to.
    if (data && (FBuffer.empty() || data < FBuffer.data() || data >= FBuffer.data() + FBuffer.size()))
        return E_INVALIDARG;
    FPlanes[static_cast<std::size_t>(plane)] = data;
    return S_OK;
}

HRESULT CQELUncompressedVideoFrame::SetDefaultStrides()
{
    const LONG space = BaseSpace(FColorSpace);
    if (FWidth <= 0 || PlaneCount(space) == 0)
        return E_FAIL;
    // Clears strides of an earlier layout that the new one does not use. For BGR, a width of 5
    // gives 15 bytes, rounded up to 16.
    FStrides = {};
    if (space == QEL_CS_I420 || space == QEL_CS_YV12)
    {
        FStrides[0] = FWidth;
        FStrides[1] = FStrides[2] = (FWidth + 1) / 2;
    }
    else if (space == QEL_CS_BGR)
        FStrides[0] = (FWidth * 3 + 3) & ~3; // rows of a 24-bit bitmap end on four bytes
    else
        FStrides[0] = FWidth * PackedBytes(space);
    return S_OK;
}

// The sign of the height is ignored, and chroma rows round up so that an odd last row keeps its
// colour.
LONG CQELUncompressedVideoFrame::PlaneRows(int plane) const
{
    const LONG rows = std::labs(FHeight);
    return plane == 0 ? rows : (rows + 1) / 2;
}

LONG CQELUncompressedVideoFrame::FormatBufferSize() const
{
    const int planes = PlaneCount(FColorSpace);
    long long size = 0;
    for (int i = 0; i < planes; ++i)
        size += static_cast<long long>(FStrides[static_cast<std::size_t>(i)]) * PlaneRows(i);
    // Summed in 64 bits; a total beyond LONG becomes 0, which AllocateBuffer refuses with
    // E_INVALIDARG.
    return size > 0x7FFFFFFF ? 0 : static_cast<LONG>(size);
}

void CQELUncompressedVideoFrame::OnBufferAllocated()
{
    // The old pointers may refer to freed memory after the reallocation.
    FPlanes = {};
    const int planes = PlaneCount(FColorSpace);
    std::size_t offset = 0;
    for (int i = 0; i < planes; ++i)
    {
        const std::size_t bytes = static_cast<std::size_t>(FStrides[static_cast<std::size_t>(i)]) * PlaneRows(i);
        // Stops at the first plane that is empty or does not fit; it and those after it stay null.
        if (offset + bytes > FBuffer.size() || bytes == 0)
            break;
        FPlanes[static_cast<std::size_t>(i)] = FBuffer.data() + offset;
        offset += bytes;
    }
    // Without usable strides, plane 0 still gives the start of the buffer.
    if (!FBuffer.empty() && !FPlanes[0])
        FPlanes[0] = FBuffer.data();
    // YV12 keeps V before U.
    if (BaseSpace(FColorSpace) == QEL_CS_YV12)
        std::swap(FPlanes[1], FPlanes[2]);
}
