/*
 * Cursor and icon handles are pointers to heap objects owned by one process-wide table, which also
 * holds the numbered slots, the current pointer and the show count. Every access to the table
 * takes its lock. SetCursor and ShowCursor change the state under the lock and tell the display
 * backend only after releasing it.
 */
#include "win/Cursors.h"

#include "win/DisplayBackend.h"
#include "win/LastError.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

struct HICON__
{
    // Non-zero marks a standard shape; with 0 the content is in Picture. StandardId and Image tell
    // the two kinds apart by this field alone.
    WORD Standard = 0;
    WinCursors::CursorImage Picture;
};

namespace
{
struct CursorTable
{
    std::mutex Lock; // guarded by Lock: every field below
    std::map<WORD, std::unique_ptr<HICON__>> Standard;
    std::map<std::string, std::unique_ptr<HICON__>> Named;
    std::map<HICON, std::unique_ptr<HICON__>> Created;
    std::map<int, HCURSOR> Slots;
    HCURSOR Current = nullptr;
    int ShowCount = 0;
};

CursorTable& ProcessCursorTable()
{
    static auto* table = new CursorTable; // never destroyed: cursors are handed out for the process's life
    return *table;
}

// The caller must hold table.Lock. The object is made on first use and kept, so the same id gives
// the same handle each time and handles can be compared.
HCURSOR StandardCursor(CursorTable& table, WORD id)
{
    auto& slot = table.Standard[id];
    if (!slot)
    {
        slot = std::make_unique<HICON__>();
        slot->Standard = id;
    }
    return slot.get();
}

void ShowPointer(HCURSOR cursor, bool visible)
{
    if (auto backend = WinDisplay::CurrentDisplayBackend())
        backend->SetPointer(cursor, visible);
}
} // namespace

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    auto& table = ProcessCursorTable();
    std::lock_guard guard(table.Lock);
    if (!lpCursorName)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (IS_INTRESOURCE(lpCursorName))
    {
        const auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpCursorName));
        // Only the ids behind the IDC_ constants pass, and only without an instance; 32647 lies
        // inside the second range but has no constant.
        if (!hInstance && ((id >= 32512 && id <= 32516) || (id >= 32642 && id <= 32651 && id != 32647)))
            return StandardCursor(table, id);
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto it = table.Named.find(lpCursorName);
    if (it == table.Named.end())
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return it->second.get();
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR old = nullptr;
    bool visible = false;
    {
        auto& table = ProcessCursorTable();
        std::lock_guard guard(table.Lock);
        old = table.Current;
        table.Current = hCursor;
        // Visibility is decided under the lock, together with the change. Setting the cursor that
        // is already current returns early and does not reach the backend.
        visible = table.ShowCount >= 0 && hCursor;
        if (old == hCursor)
            return old;
    }
    ShowPointer(hCursor, visible);
    return old;
}

HCURSOR GetCursor()
{
    auto& table = ProcessCursorTable();
    std::lock_guard guard(table.Lock);
    return table.Current;
}

int ShowCursor(BOOL bShow)
{
    HCURSOR current = nullptr;
    int count = 0;
    bool changed = false;
    {
        auto& table = ProcessCursorTable();
        std::lock_guard guard(table.Lock);
        const bool before = table.ShowCount >= 0;
        table.ShowCount += bShow ? 1 : -1;
        count = table.ShowCount;
        // Only a crossing between 0 and -1 changes what is seen: going from 0 to -1 hides the
        // pointer, going on to -2 leaves the backend alone.
        changed = before != (count >= 0);
        current = table.Current;
    }
    if (changed)
        ShowPointer(current, count >= 0 && current);
    return count;
}

HICON CreateIcon(HINSTANCE, int nWidth, int nHeight, BYTE cPlanes, BYTE cBitsPixel, const BYTE* lpbANDbits,
                 const BYTE* lpbXORbits)
{
    if (nWidth <= 0 || nHeight <= 0 || nWidth > 1024 || nHeight > 1024 || cPlanes != 1 || cBitsPixel != 32 ||
        !lpbXORbits)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto icon = std::make_unique<HICON__>();
    auto& picture = icon->Picture;
    picture.Width = nWidth;
    picture.Height = nHeight;
    picture.HotSpot = POINT{nWidth / 2, nHeight / 2};
    picture.Pixels.resize(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight));
    // The caller's buffer must hold width x height x 4 bytes; no length is passed that could be
    // checked.
    std::memcpy(picture.Pixels.data(), lpbXORbits, picture.Pixels.size() * sizeof(std::uint32_t));
    if (lpbANDbits)
    {
        // Mask rows are whole 16-bit units: a width of 16 gives 2 bytes, 17 gives 4. The highest
        // bit is the leftmost pixel, so x = 9 is bit 0x40 of byte 1. A set bit zeroes colour and
        // alpha together.
        const size_t stride = (static_cast<size_t>(nWidth) + 15) / 16 * 2;
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                if (lpbANDbits[y * stride + x / 8] & (0x80 >> (x % 8)))
                    picture.Pixels[static_cast<size_t>(y) * nWidth + x] = 0;
    }
    auto& table = ProcessCursorTable();
    std::lock_guard guard(table.Lock);
    // The raw pointer is taken before the move leaves icon empty.
    HICON handle = icon.get();
    table.Created.emplace(handle, std::move(icon));
    return handle;
}

BOOL DestroyIcon(HICON hIcon)
{
    auto& table = ProcessCursorTable();
    std::lock_guard guard(table.Lock);
    // The handle serves only as a key and is not dereferenced, so an unknown or already destroyed
    // one simply fails. A successful erase frees the object, and with it any picture pointer Image
    // gave out.
    if (!table.Created.erase(hIcon))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

namespace WinCursors
{
WORD StandardId(HCURSOR cursor)
{
    return cursor ? cursor->Standard : 0;
}

const CursorImage* Image(HCURSOR cursor)
{
    return cursor && !cursor->Standard ? &cursor->Picture : nullptr;
}

HCURSOR RegisterCursorResource(const std::string& name, CursorImage image)
{
    auto& table = ProcessCursorTable();
    std::lock_guard guard(table.Lock);
    auto& slot = table.Named[name];
    if (!slot)
        slot = std::make_unique<HICON__>();
    // Registering a name again replaces the picture inside the same object, so handles loaded
    // earlier stay valid and show the new picture.
    slot->Picture = std::move(image);
    return slot.get();
}

void SetSlot(int index, HCURSOR cursor)
{
    auto& table = ProcessCursorTable();
    std::lock_guard guard(table.Lock);
    table.Slots[index] = cursor;
}

HCURSOR GetSlot(int index)
{
    auto& table = ProcessCursorTable();
    std::lock_guard guard(table.Lock);
    auto it = table.Slots.find(index);
    return it == table.Slots.end() ? nullptr : it->second;
}
} // namespace WinCursors
