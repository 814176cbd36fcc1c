#pragma once
// What makes one kind of filter property page: its title, how it reads its fields from the filter,
// and, for a page with editable fields, how it checks a typed value and writes the fields back.

#include "com/Unknown.h"

#include <string>
#include <vector>

namespace dshow::pages
{
struct PageField
{
    std::string Label;
    std::string Value;
    bool Editable = false;
};

struct PageKind
{
    const char* Title;
    // The fields read from the filter; false when the object is not a filter of this kind.
    bool (*Read)(IUnknown* filter, std::vector<PageField>& fields);
    // The value of an editable field as the page keeps it, or false when the text is no value of
    // the field. Null for a page without editable fields.
    bool (*Check)(IUnknown* filter, std::size_t field, const std::string& text, std::string& value);
    // Writes the editable fields to the filter. Null for a page without editable fields.
    HRESULT (*Write)(IUnknown* filter, const std::vector<PageField>& fields);
};

enum class PageKindId
{
    Tuner,
    Decoder,
    TVAudio,
    ProcAmp,
    StreamConfig,
    AudioMixer,
    Encoder,
};

const PageKind& PageKindOf(PageKindId id);
} // namespace dshow::pages
