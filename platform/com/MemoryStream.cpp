/*
 * Implements a byte stream as a position of its own plus a storage block that clones share. Read,
 * Write and Seek lock both mutexes, because each relates the position to the byte count; SetSize
 * and Stat need only the storage, and Clone only the position. The position never exceeds
 * MaxStreamSize but may lie beyond the last byte, in which case reads return nothing and a write
 * fills the gap.
 */
#include "com/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
// The largest stream this layer keeps in memory.
constexpr ULONGLONG MaxStreamSize = std::numeric_limits<std::uint32_t>::max();
} // namespace

MemoryStream::MemoryStream() : FStorage(std::make_shared<Storage>()) {}

MemoryStream::MemoryStream(std::shared_ptr<Storage> storage, ULONGLONG position)
    : FStorage(std::move(storage)), FPosition(position)
{}

HRESULT MemoryStream::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    if (!pv && cb > 0)
        return STG_E_INVALIDPOINTER;
    std::scoped_lock lock(FPositionMutex, FStorage->Mutex);
    const auto& bytes = FStorage->Bytes;
    ULONG count = 0;
    if (FPosition < bytes.size())
        count = static_cast<ULONG>(std::min<ULONGLONG>(cb, bytes.size() - FPosition));
    if (count)
        std::memcpy(pv, bytes.data() + FPosition, count);
    FPosition += count;
    if (pcbRead)
        *pcbRead = count;
    // A short read is reported as S_FALSE, a success code; asking for 0 bytes gives S_OK even at
    // the end.
    return count == cb ? S_OK : S_FALSE;
}

HRESULT MemoryStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    if (pcbWritten)
        *pcbWritten = 0;
    if (!pv && cb > 0)
        return STG_E_INVALIDPOINTER;
    std::scoped_lock lock(FPositionMutex, FStorage->Mutex);
    auto& bytes = FStorage->Bytes;
    // Cannot wrap: the position is at most MaxStreamSize and cb is 32 bits wide, while the sum has
    // 64 bits.
    const ULONGLONG end = FPosition + cb;
    if (end > MaxStreamSize)
        return STG_E_MEDIUMFULL;
    try
    {
        // resize fills new bytes with zero: with 4 bytes stored and the position at 10, writing 2
        // makes 12 bytes, of which 4 to 9 are zero.
        if (end > bytes.size())
            bytes.resize(static_cast<std::size_t>(end));
    }
    catch (const std::bad_alloc&)
    {
        // Nothing has changed at this point: the position and the stored bytes are as before the
        // call.
        return STG_E_MEDIUMFULL;
    }
    if (cb)
        std::memcpy(bytes.data() + FPosition, pv, cb);
    FPosition = end;
    if (pcbWritten)
        *pcbWritten = cb;
    return S_OK;
}

HRESULT MemoryStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition)
{
    std::scoped_lock lock(FPositionMutex, FStorage->Mutex);
    long long base = 0;
    switch (dwOrigin)
    {
    case STREAM_SEEK_SET:
        base = 0;
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<long long>(FPosition);
        break;
    case STREAM_SEEK_END:
        base = static_cast<long long>(FStorage->Bytes.size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    const long long target = base + dlibMove.QuadPart;
    // Going past the end is allowed and does not grow the storage. Moving -20 from the end of 100
    // bytes gives 80.
    if (target < 0 || static_cast<ULONGLONG>(target) > MaxStreamSize)
        return STG_E_INVALIDFUNCTION;
    FPosition = static_cast<ULONGLONG>(target);
    if (plibNewPosition)
        plibNewPosition->QuadPart = FPosition;
    return S_OK;
}

HRESULT MemoryStream::SetSize(ULARGE_INTEGER libNewSize)
{
    if (libNewSize.QuadPart > MaxStreamSize)
        return STG_E_MEDIUMFULL;
    std::lock_guard lock(FStorage->Mutex);
    try
    {
        // Positions are left alone, so after shrinking a stream may stand beyond the end.
        FStorage->Bytes.resize(static_cast<std::size_t>(libNewSize.QuadPart));
    }
    catch (const std::bad_alloc&)
    {
        return STG_E_MEDIUMFULL;
    }
    return S_OK;
}

HRESULT MemoryStream::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten)
{
    if (!pstm)
        return STG_E_INVALIDPOINTER;
    ULONGLONG read = 0;
    ULONGLONG written = 0;
    HRESULT hr = S_OK;
    BYTE chunk[4096];
    while (read < cb.QuadPart)
    {
        ULONG got = 0;
        // Read releases its locks before pstm->Write runs, so the target may be a clone over the
        // same storage. With enough data, a cb of 10000 is copied as 4096, 4096 and 1808 bytes.
        Read(chunk, static_cast<ULONG>(std::min<ULONGLONG>(sizeof chunk, cb.QuadPart - read)), &got);
        if (got == 0)
            break;
        read += got;
        ULONG put = 0;
        hr = pstm->Write(chunk, got, &put);
        written += put;
        // The source position has already passed this chunk, so read can exceed written.
        if (FAILED(hr))
            break;
    }
    if (pcbRead)
        pcbRead->QuadPart = read;
    if (pcbWritten)
        pcbWritten->QuadPart = written;
    return FAILED(hr) ? hr : S_OK;
}

HRESULT MemoryStream::Commit(DWORD)
{
    return S_OK;
}

HRESULT MemoryStream::Revert()
{
    return S_OK;
}

HRESULT MemoryStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT MemoryStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT MemoryStream::Stat(STATSTG* pstatstg, DWORD)
{
    if (!pstatstg)
        return STG_E_INVALIDPOINTER;
    *pstatstg = STATSTG{};
    pstatstg->type = STGTY_STREAM;
    std::lock_guard lock(FStorage->Mutex);
    pstatstg->cbSize.QuadPart = FStorage->Bytes.size();
    return S_OK;
}

HRESULT MemoryStream::Clone(IStream** ppstm)
{
    if (!ppstm)
        return STG_E_INVALIDPOINTER;
    ULONGLONG position;
    {
        std::lock_guard lock(FPositionMutex);
        position = FPosition;
    }
    return ComObject<MemoryStream>::CreateInstance(IID_IStream, reinterpret_cast<void**>(ppstm), FStorage, position);
}

HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL, LPSTREAM* ppstm)
{
    if (!ppstm)
        return E_INVALIDARG;
    *ppstm = nullptr;
    // Memory handed in by the caller is not supported; only a null handle yields a stream.
    if (hGlobal)
        return E_INVALIDARG;
    return ComObject<MemoryStream>::CreateInstance(IID_IStream, reinterpret_cast<void**>(ppstm));
}
