/*
 * Keeps the process-wide table of window classes and answers queries about them. Registration
 * checks the caller's structure, copies it into a new class object and files that under its
 * lowercased name with a fresh atom; from then on it is shared as const. Lookups accept a name or
 * an atom and return a shared reference, so a class found stays valid after the table's lock is
 * released. The reference count also tells whether windows still use a class.
 */
#include "win/WindowClass.h"

#include "win/LastError.h"
#include "win/WindowManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

namespace WinUser
{
namespace
{
struct ClassTable
{
    std::mutex Lock; // guarded by Lock: ByName, NextAtom
    std::map<std::string, std::shared_ptr<const WindowClass>> ByName;
    // Counts up and does not step back when a class is unregistered, so the next class gets a
    // different atom.
    ATOM NextAtom = 0xC000;
};

ClassTable& Table()
{
    static auto* table = new ClassTable; // never destroyed: windows may outlive static objects
    return *table;
}

std::string Key(const std::string& name)
{
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

// Expects a completely filled class, since the table shares it as const. Returns 0 on failure,
// otherwise the atom, which is assigned under the same lock as the insertion.
ATOM Register(std::shared_ptr<WindowClass> cls)
{
    if (!cls->Name.size())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& table = Table();
    std::lock_guard guard(table.Lock);
    const std::string key = Key(cls->Name);
    // The key ignores case and the instance: after "Panel", registering "PANEL" fails even for
    // another HINSTANCE.
    if (table.ByName.count(key))
    {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    cls->Atom = table.NextAtom++;
    table.ByName[key] = cls;
    return cls->Atom;
}
} // namespace

// Names are looked up directly by key, while an atom needs a scan of the table because it is not
// indexed.
std::shared_ptr<const WindowClass> WindowClass::Find(LPCSTR nameOrAtom)
{
    if (!nameOrAtom)
        return nullptr;
    auto& table = Table();
    std::lock_guard guard(table.Lock);
    if (IS_INTRESOURCE(nameOrAtom))
    {
        const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
        for (auto& [key, cls] : table.ByName)
            if (cls->Atom == atom)
                return cls;
        return nullptr;
    }
    auto it = table.ByName.find(Key(nameOrAtom));
    return it == table.ByName.end() ? nullptr : it->second;
}
} // namespace WinUser

ATOM RegisterClassEx(const WNDCLASSEX* lpWndClass)
{
    // The size must match exactly, and an integer name is refused because the table is keyed by
    // text. The menu name is not kept, which is why GetClassInfoEx reports none.
    if (!lpWndClass || lpWndClass->cbSize != sizeof(WNDCLASSEX) || !lpWndClass->lpszClassName ||
        IS_INTRESOURCE(lpWndClass->lpszClassName) || lpWndClass->cbWndExtra < 0 || lpWndClass->cbClsExtra < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto cls = std::make_shared<WinUser::WindowClass>();
    cls->Name = lpWndClass->lpszClassName;
    cls->Style = lpWndClass->style;
    cls->Proc = lpWndClass->lpfnWndProc;
    cls->ClassExtra = lpWndClass->cbClsExtra;
    cls->WindowExtra = lpWndClass->cbWndExtra;
    cls->Instance = lpWndClass->hInstance;
    cls->Icon = lpWndClass->hIcon;
    cls->SmallIcon = lpWndClass->hIconSm;
    cls->Cursor = lpWndClass->hCursor;
    cls->Background = lpWndClass->hbrBackground;
    return WinUser::Register(std::move(cls));
}

ATOM RegisterClass(const WNDCLASS* lpWndClass)
{
    if (!lpWndClass)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // cbSize is not assigned below although RegisterClassEx demands the exact size, so this
    // depends on the structure's own initial value.
    WNDCLASSEX ex;
    ex.style = lpWndClass->style;
    ex.lpfnWndProc = lpWndClass->lpfnWndProc;
    ex.cbClsExtra = lpWndClass->cbClsExtra;
    ex.cbWndExtra = lpWndClass->cbWndExtra;
    ex.hInstance = lpWndClass->hInstance;
    ex.hIcon = lpWndClass->hIcon;
    ex.hCursor = lpWndClass->hCursor;
    ex.hbrBackground = lpWndClass->hbrBackground;
    ex.lpszMenuName = lpWndClass->lpszMenuName;
    ex.lpszClassName = lpWndClass->lpszClassName;
    return RegisterClassEx(&ex);
}

BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE)
{
    // This local reference counts as well: together with the table's, an unused class shows 2 and
    // a class with one window shows 3.
    auto cls = WinUser::WindowClass::Find(lpClassName);
    if (!cls)
    {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The class table holds one reference; every window of the class holds another.
    if (cls.use_count() > 2)
    {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    auto& table = WinUser::Table();
    std::lock_guard guard(table.Lock);
    // Erased by the class's own name because lpClassName may be an atom.
    table.ByName.erase(WinUser::Key(cls->Name));
    return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCSTR lpszClass, WNDCLASSEX* lpwcx)
{
    auto cls = WinUser::WindowClass::Find(lpszClass);
    if (!cls || !lpwcx)
    {
        SetLastError(cls ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    lpwcx->style = cls->Style;
    lpwcx->lpfnWndProc = cls->Proc;
    lpwcx->cbClsExtra = cls->ClassExtra;
    lpwcx->cbWndExtra = cls->WindowExtra;
    lpwcx->hInstance = cls->Instance;
    lpwcx->hIcon = cls->Icon;
    lpwcx->hIconSm = cls->SmallIcon;
    lpwcx->hCursor = cls->Cursor;
    lpwcx->hbrBackground = cls->Background;
    lpwcx->lpszMenuName = nullptr;
    // A text name is the caller's own pointer handed back, so it lives only as long as the
    // caller's string.
    lpwcx->lpszClassName = IS_INTRESOURCE(lpszClass) ? MAKEINTATOM(cls->Atom) : lpszClass;
    return cls->Atom;
}

int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    auto window = WinUser::WindowManager::Instance().Find(hWnd);
    if (!window || !lpClassName || nMaxCount <= 0)
    {
        if (window)
            SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The name is copied under the lock, and the caller's buffer is written after its release.
    std::string name;
    {
        std::lock_guard guard(WinUser::WindowManager::Instance().Lock());
        name = window->Class ? window->Class->Name : std::string();
    }
    // Leaves room for the terminator: "Button" with nMaxCount 4 yields "But" and returns 3. The
    // check above keeps the subtraction from going negative.
    const std::size_t count = std::min<std::size_t>(name.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(lpClassName, name.data(), count);
    lpClassName[count] = '\0';
    return static_cast<int>(count);
}
