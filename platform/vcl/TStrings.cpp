#include "vcl/TStrings.h"

#include "vcl/EStringListError.h"

#include <algorithm>

namespace
{
bool SameText(const String& a, const String& b)
{
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}
} // namespace

int TStrings::Add(const String& text)
{
    const int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::IndexOf(const String& text) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(Get(i), text))
            return i;
    return -1;
}

void TStrings::Put(int index, const String& text)
{
    BeginUpdate();
    Delete(index);
    Insert(index, text);
    EndUpdate();
}

void TStrings::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::ListIndexError(int index)
{
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}
