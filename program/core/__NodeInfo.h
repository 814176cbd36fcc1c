#pragma once
// A number read from an XML file along a path of element names, each step optionally narrowed
// to the element one of whose attributes has a given value. Used for values the program only
// reads. Every failure gives the default.

#include "vcl/System.h"

#include <vector>

namespace xml
{
template <class T>
class __NodeInfo
{
public:
    __NodeInfo() = default;

    // Appends a path step: an element name and a filter text (empty for none).
    void AddStep(const String& element, const String& filter)
    {
        Path.push_back(element);
        Filters.push_back(filter);
    }

    // The number of the key element below the path; Value (the default) when anything is
    // missing, not a number or not readable.
    T Read();

    String FileName;
    String Key;
    // From the document element down to the key's parent; the first entry names the document
    // element.
    std::vector<String> Path;
    std::vector<String> Filters;
    // In: the default. Out: the number read.
    T Value{};
};

template <>
long __NodeInfo<long>::Read();
} // namespace xml
