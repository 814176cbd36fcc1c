#include "win/Cursors.h"

#include "win/DisplayBackend.h"
#include "win/LastError.h"

#include <map>
#include <memory>
#include <mutex>

struct HICON__
{
    WORD Standard = 0;
    WinCursors::CursorImage Picture;
};

namespace
{
struct CursorTable
{
    std::mutex Lock;
    std::map<WORD, std::unique_ptr<HICON__>> Standard;
    std::map<std::string, std::unique_ptr<HICON__>> Named;
    std::map<int, HCURSOR> Slots;
    HCURSOR Current = nullptr;
    int ShowCount = 0;
};

CursorTable& Table()
{
    static auto* table = new CursorTable; // never destroyed: cursors are handed out for the process's life
    return *table;
}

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
    auto& table = Table();
    std::lock_guard guard(table.Lock);
    if (!lpCursorName)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (IS_INTRESOURCE(lpCursorName))
    {
        const auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpCursorName));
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
        auto& table = Table();
        std::lock_guard guard(table.Lock);
        old = table.Current;
        table.Current = hCursor;
        visible = table.ShowCount >= 0 && hCursor;
        if (old == hCursor)
            return old;
    }
    ShowPointer(hCursor, visible);
    return old;
}

HCURSOR GetCursor()
{
    auto& table = Table();
    std::lock_guard guard(table.Lock);
    return table.Current;
}

int ShowCursor(BOOL bShow)
{
    HCURSOR current = nullptr;
    int count = 0;
    bool changed = false;
    {
        auto& table = Table();
        std::lock_guard guard(table.Lock);
        const bool before = table.ShowCount >= 0;
        table.ShowCount += bShow ? 1 : -1;
        count = table.ShowCount;
        changed = before != (count >= 0);
        current = table.Current;
    }
    if (changed)
        ShowPointer(current, count >= 0 && current);
    return count;
}

namespace WinCursors
{
WORD StandardId(HCURSOR cursor) { return cursor ? cursor->Standard : 0; }

const CursorImage* Image(HCURSOR cursor) { return cursor && !cursor->Standard ? &cursor->Picture : nullptr; }

HCURSOR RegisterCursorResource(const std::string& name, CursorImage image)
{
    auto& table = Table();
    std::lock_guard guard(table.Lock);
    auto& slot = table.Named[name];
    if (!slot)
        slot = std::make_unique<HICON__>();
    slot->Picture = std::move(image);
    return slot.get();
}

void SetSlot(int index, HCURSOR cursor)
{
    auto& table = Table();
    std::lock_guard guard(table.Lock);
    table.Slots[index] = cursor;
}

HCURSOR GetSlot(int index)
{
    auto& table = Table();
    std::lock_guard guard(table.Lock);
    auto it = table.Slots.find(index);
    return it == table.Slots.end() ? nullptr : it->second;
}
} // namespace WinCursors
