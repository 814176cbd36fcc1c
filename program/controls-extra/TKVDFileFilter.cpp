#include "controls-extra/TKVDFileFilter.h"

#include "vcl/TStringList.h"

TKVDFileFilter::TKVDFileFilter() : Extensions(std::make_unique<TStringList>()) {}

TKVDFileFilter::~TKVDFileFilter() = default;

void TKVDFileFilter::ParseFilter(const String& Text)
{
    Name.clear();
    Extensions->Clear();
    // Positions below are 0-based; P is the first bar, or the start when there is none.
    const std::size_t Bar = Text.find('|');
    const std::size_t P = Bar == String::npos ? 0 : Bar;
    Name = Text.substr(0, P);
    std::size_t Dot = String::npos; // the last dot seen, kept from one pattern to the next
    for (std::size_t I = P; I < Text.size(); ++I)
    {
        const bool Last = I + 1 == Text.size();
        if (Text[I] == '.')
            Dot = I;
        if (Text[I] == ';' && Dot != String::npos)
            Extensions->Add(Text.substr(Dot, I - Dot));
        else if (Last && Dot != String::npos)
            Extensions->Add(Text.substr(Dot, I - Dot + 1));
    }
}

bool TKVDFileFilter::HasExtension(const String& Extension) const
{
    return Extensions->IndexOf(Extension) >= 0;
}
