/*
 * Keeps one process-wide list of component classes, each entry pairing a class with its page.
 * Registration writes the list and the lookups scan it in order, all under the same mutex, and
 * results are returned as copies, so nothing refers into the list once the lock is released.
 */
#include "vcl/ComponentClasses.h"

#include <algorithm>
#include <mutex>

namespace
{
struct TEntry
{
    TComponentClass Class;
    String Page;
};

struct TPalette
{
    std::mutex Lock; // guarded by Lock: Entries
    std::vector<TEntry> Entries;
};

TPalette& Palette()
{
    // Built on the first call, so static initialisers elsewhere can register classes in whatever
    // order they run.
    static TPalette P;
    return P;
}
} // namespace

void RegisterComponents(const String& Page, std::initializer_list<TComponentClass> Classes)
{
    TPalette& P = Palette();
    std::lock_guard Guard(P.Lock);
    for (const TComponentClass& Class : Classes)
    {
        auto It = std::find_if(P.Entries.begin(), P.Entries.end(),
                               [&](const TEntry& E) { return E.Class.Name == Class.Name; });
        // Names are unique across pages: registering one again, even under another page,
        // overwrites the entry and keeps its position.
        if (It != P.Entries.end())
            *It = TEntry{Class, Page};
        else
            P.Entries.push_back(TEntry{Class, Page});
    }
}

TComponentFactory FindComponentClass(const String& Name)
{
    TPalette& P = Palette();
    std::lock_guard Guard(P.Lock);
    for (const TEntry& E : P.Entries)
        if (E.Class.Name == Name)
            return E.Class.Create;
    return {};
}

String ComponentClassPage(const String& Name)
{
    TPalette& P = Palette();
    std::lock_guard Guard(P.Lock);
    for (const TEntry& E : P.Entries)
        if (E.Class.Name == Name)
            return E.Page;
    return {};
}

std::vector<String> ComponentClassNames(const String& Page)
{
    TPalette& P = Palette();
    std::lock_guard Guard(P.Lock);
    std::vector<String> Names;
    for (const TEntry& E : P.Entries)
        if (E.Page == Page)
            Names.push_back(E.Class.Name);
    return Names;
}
