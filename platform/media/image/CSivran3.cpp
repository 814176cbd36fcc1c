/*
 * Keeps a picture's raw bytes and reports their count. SetImage takes a byte array or an empty
 * variant, which clears the picture; get_ImageSize reads the stored length under the same lock.
 */
#include "media/image/CSivran3.h"

#include "com/ObjectMap.h"
#include "com/SafeArray.h"

QEL_OBJECT_ENTRY_AUTO(CLSID_Sivran3, CSivran3);

HRESULT CSivran3::EndTrack()
{
    return S_OK; // a model shows no track
}

HRESULT CSivran3::SetImage(VARIANT picture)
{
    std::vector<std::uint8_t> bytes;
    if (picture.vt == (VT_ARRAY | VT_UI1) && picture.parray)
    {
        LONG low = 0, high = -1;
        SafeArrayGetLBound(picture.parray, 1, &low);
        SafeArrayGetUBound(picture.parray, 1, &high);
        void* data = nullptr;
        if (high >= low && SUCCEEDED(SafeArrayAccessData(picture.parray, &data)))
        {
            const auto* first = static_cast<const std::uint8_t*>(data);
            bytes.assign(first, first + (high - low + 1));
            SafeArrayUnaccessData(picture.parray);
        }
    }
    else if (picture.vt != VT_EMPTY && picture.vt != (VT_ARRAY | VT_UI1))
        return E_INVALIDARG;
    // The copy is made before locking, and the swapped-out bytes are freed after the lock is
    // released, which keeps the locked part short.
    std::lock_guard lock(FLock);
    FPicture.swap(bytes);
    return S_OK;
}

HRESULT CSivran3::get_ImageSize(LONG* bytes)
{
    std::lock_guard lock(FLock);
    return com::Out(bytes, FPicture.size());
}
