/*
 * Loads the file into a private document, walks down from its root by the names in Path, and reads
 * the integer text of Key below the last step. Filters runs parallel to Path by index. Each early
 * return leaves Value untouched, so the caller's default survives a miss. With Path {settings,
 * device}, Filters {empty, TunerA} and Key volume, it reads volume below the device carrying
 * TunerA.
 */
#include "core/__NodeInfo.h"

#include "core/XmlDeviceNodes.h"
#include "vcl/IXMLNodeList.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TXMLDocument.h"

#include <exception>
#include <limits>
#include <memory>

namespace xml
{
namespace
{
// The first node from `element` on along its following siblings (at most `limit` steps) one of
// whose attributes has the value `filter`.
_di_IXMLNode FindFiltered(_di_IXMLNode element, const String& filter, int limit)
{
    for (int step = 0; element && step < limit; ++step, element = element->NextSibling())
    {
        _di_IXMLNodeList attributes = element->AttributeNodes();
        for (int i = 0; attributes && i < attributes->Count(); ++i)
        {
            if (VarToStr(attributes->Nodes(i)->NodeValue()) == filter)
                return element;
        }
    }
    return nullptr;
}
} // namespace

template <>
long __NodeInfo<long>::Read()
{
    try
    {
        if (Path.empty() || !FileExists(FileName))
            return Value;
        auto document = std::make_unique<TXMLDocument>(nullptr);
        document->SetActive(true);
        document->SetVersion("1.0");
        document->SetMaxFileSize(xml::MaxSettingsFileSize);
        document->LoadFromFile(FileName);
        if (document->ChildNodes()->Count() == 0)
            return Value;
        _di_IXMLNode current = document->DocumentElement();
        if (!current || current->NodeName() != Path.front())
            return Value;
        // Starts at 1 because entry 0 was checked against the document element above; a filter at
        // index 0 is therefore not used.
        for (std::size_t i = 1; i < Path.size(); ++i)
        {
            _di_IXMLNodeList children = current->ChildNodes();
            _di_IXMLNode next = children->FindNode(Path[i]);
            // The search goes on from the first child of that name, and the child count is enough
            // steps to reach the last sibling.
            if (next && i < Filters.size() && !Filters[i].empty())
                next = FindFiltered(next, Filters[i], children->Count());
            if (!next)
                return Value;
            current = next;
        }
        _di_IXMLNode key = current->ChildNodes()->FindNode(Key);
        if (!key)
            return Value;
        // Marks "no number read", so a stored -2147483648 also leaves the default in place.
        const int missing = std::numeric_limits<int>::min();
        const int number = ReadElementInt(key, missing);
        if (number != missing)
            Value = number;
    }
    catch (const std::exception&)
    {
        // The value held so far stands.
    }
    return Value;
}
} // namespace xml
