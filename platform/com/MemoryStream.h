#pragma once
// IStream over growable memory: reads, writes past the end (growing), seeks (also past the end),
// SetSize, CopyTo, Stat and Clone (a clone shares the bytes and has its own position). Region
// locks are not supported (STG_E_INVALIDFUNCTION); Commit and Revert do nothing. The bytes are
// guarded by a mutex, so clones may be used on different threads.

#include "com/ComObject.h"
#include "com/Stream.h"

#include <memory>
#include <mutex>
#include <vector>

class MemoryStream : public ComObjectRoot, public IStream
{
public:
    using Interfaces = InterfaceList<IStream, ISequentialStream>;

    MemoryStream();

    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER libNewSize) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD grfCommitFlags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** ppstm) override;

protected:
    struct Storage
    {
        std::mutex Mutex; // guarded by Mutex: Bytes. Taken after a stream's FPositionMutex
        std::vector<BYTE> Bytes;
    };

    MemoryStream(std::shared_ptr<Storage> storage, ULONGLONG position);

private:
    std::shared_ptr<Storage> FStorage;
    std::mutex FPositionMutex; // guarded by FPositionMutex: FPosition. Taken before the storage's Mutex
    ULONGLONG FPosition = 0;
};
