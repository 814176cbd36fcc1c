/*
 * Stores display settings and the raw bytes of a picture behind a COM interface. One mutex guards
 * all the fields, so calls from several threads see whole values. The picture is never decoded
 * here: SetImage replaces the bytes and get_ImageSize reports how many there are.
 */
#include "media/CSivran3.h"

#include "com/ObjectMap.h"
#include "com/SafeArray.h"

QEL_OBJECT_ENTRY_AUTO(CLSID_Sivran3, CSivran3);

namespace
{
// The field comes in by reference so that it is read under the lock; passed by value, it would be
// copied before the lock is taken.
template <class T>
HRESULT Out(std::mutex& lock, T* out, const T& value)
{
    if (!out)
        return E_POINTER;
    std::lock_guard guard(lock);
    *out = value;
    return S_OK;
}
} // namespace

HRESULT CSivran3::get_formatWindowStyle(LONG* style)
{
    return Out(FLock, style, FWindowStyle);
}

HRESULT CSivran3::put_formatWindowStyle(LONG style)
{
    std::lock_guard lock(FLock);
    FWindowStyle = style;
    return S_OK;
}

HRESULT CSivran3::get_formatBackColor1(LONG* color)
{
    return Out(FLock, color, FBackColor1);
}

HRESULT CSivran3::put_formatBackColor1(LONG color)
{
    std::lock_guard lock(FLock);
    FBackColor1 = color;
    return S_OK;
}

HRESULT CSivran3::get_formatBackColor2(LONG* color)
{
    return Out(FLock, color, FBackColor2);
}

HRESULT CSivran3::put_formatBackColor2(LONG color)
{
    std::lock_guard lock(FLock);
    FBackColor2 = color;
    return S_OK;
}

HRESULT CSivran3::get_formatShowBorder(VARIANT_BOOL* show)
{
    return Out(FLock, show, FShowBorder);
}

HRESULT CSivran3::put_formatShowBorder(VARIANT_BOOL show)
{
    std::lock_guard lock(FLock);
    // VARIANT_TRUE is -1, so a caller's 1 is stored as -1 and the getter hands out only the two
    // standard values.
    FShowBorder = show ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CSivran3::EndTrack()
{
    return S_OK; // a model shows no track
}

// Takes a byte SAFEARRAY, or VT_EMPTY to clear the picture. Another type returns E_INVALIDARG and
// leaves the old picture in place.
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
            // Both bounds are inclusive: 0 to 9 and 1 to 10 are each 10 bytes. The data pointer
            // refers to the first element whatever the lower bound is.
            bytes.assign(first, first + (high - low + 1));
            SafeArrayUnaccessData(picture.parray);
        }
    }
    else if (picture.vt != VT_EMPTY && picture.vt != (VT_ARRAY | VT_UI1))
        return E_INVALIDARG;
    // The copy is already made, so the lock covers just the swap. The old bytes are freed after it
    // is released, because bytes was declared before the lock.
    std::lock_guard lock(FLock);
    FPicture.swap(bytes);
    return S_OK;
}

HRESULT CSivran3::get_ImageSize(LONG* bytes)
{
    if (!bytes)
        return E_POINTER;
    std::lock_guard lock(FLock);
    *bytes = static_cast<LONG>(FPicture.size());
    return S_OK;
}
