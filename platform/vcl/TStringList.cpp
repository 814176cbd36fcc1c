#include "vcl/TStringList.h"

void TStringList::Insert(int index, const String& text)
{
    if (index < 0 || index > Count())
        ListIndexError(index);
    FList.insert(FList.begin() + index, text);
}

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        ListIndexError(index);
    FList.erase(FList.begin() + index);
}

String TStringList::Get(int index) const
{
    if (index < 0 || index >= Count())
        ListIndexError(index);
    return FList[static_cast<std::size_t>(index)];
}

void TStringList::Put(int index, const String& text)
{
    if (index < 0 || index >= Count())
        ListIndexError(index);
    FList[static_cast<std::size_t>(index)] = text;
}
