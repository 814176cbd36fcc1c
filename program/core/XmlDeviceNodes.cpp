/*
 * Finds, reads and creates nodes in the settings document. LoadSettingsFile fills a document and
 * checks its root name; GetDeviceChildNode locates a device through FindDeviceNode and hands back
 * the wanted child, adding missing elements where its rules allow. The integer readers go through
 * text and TryStrToInt, so malformed numbers end in the caller's default. Changes stay in the
 * document object; nothing here saves it.
 */
#include "core/XmlDeviceNodes.h"

#include "vcl/EXMLDocError.h"
#include "vcl/IXMLNodeList.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TXMLDocument.h"

#include <exception>

namespace xml
{
namespace
{
const char* const SettingsElement = "settings";
const char* const DeviceElement = "device";
} // namespace

void LoadSettingsFile(TXMLDocument* document, const String& path)
{
    // The size limit has to be in place before the load it is meant to bound.
    document->SetMaxFileSize(MaxSettingsFileSize);
    document->LoadFromFile(path);
    // A well-formed file always has a document element.
    const _di_IXMLNode root = document->DocumentElement();
    // The load has already happened here, so the rejected content is still in the document object
    // when the exception leaves.
    if (root && root->NodeName() != SettingsElement)
        throw EXMLDocError("Cannot use \"" + path + "\": its document element is <" + root->NodeName() + ">, not <" +
                           SettingsElement + ">");
}

_di_IXMLNode FindDeviceNode(TXMLDocument* document, const String& name, int type)
{
    try
    {
        if (document == nullptr)
            return nullptr;
        _di_IXMLNode root = document->DocumentElement();
        if (!root)
            return nullptr;
        _di_IXMLNodeList children = root->ChildNodes();
        for (int i = 0; i < children->Count(); ++i)
        {
            _di_IXMLNode node = children->Nodes(i);
            if (node->NodeType() != ntElement)
                continue;
            if (!node->HasAttribute("name") || !node->HasAttribute("type"))
                continue;
            int nodeType = 0;
            // Both attributes must match on the same element: if a name occurs with type 1 and
            // again with type 2, a search for type 2 passes over the first.
            if (ReadAttributeText(node, "name", String()) == name &&
                TryStrToInt(ReadAttributeText(node, "type", String()), nodeType) && nodeType == type)
                return node;
        }
    }
    catch (const std::exception&)
    {}
    return nullptr;
}

String ReadAttributeText(const _di_IXMLNode& node, const String& attribute, const String& defaultValue)
{
    try
    {
        if (!node)
            return defaultValue;
        const Variant value = node->GetAttribute(attribute);
        if (VarIsNull(value) || VarIsEmpty(value))
            return defaultValue;
        return VarToStr(value);
    }
    catch (const std::exception&)
    {
        return defaultValue;
    }
}

int ReadAttributeInt(const _di_IXMLNode& node, const String& attribute, int defaultValue)
{
    try
    {
        if (!node || !node->HasAttribute(attribute))
            return defaultValue;
        int value = 0;
        // A failed read inside ReadAttributeText comes back as an empty string, which is no
        // number, so it too ends in defaultValue.
        return TryStrToInt(ReadAttributeText(node, attribute, String()), value) ? value : defaultValue;
    }
    catch (const std::exception&)
    {
        return defaultValue;
    }
}

_di_IXMLNode GetDeviceChildNode(TXMLDocument* document, const String& name, int type, const String& child, bool create)
{
    // Declared outside the try block so that a child found before an exception can still be
    // returned.
    _di_IXMLNode result;
    try
    {
        if (document == nullptr)
            return nullptr;
        if (!document->DocumentElement())
            document->AddChild(SettingsElement);
        // Another frame's document is never emptied to make room for this one.
        if (document->DocumentElement()->NodeName() != SettingsElement)
            return nullptr;
        _di_IXMLNode device = FindDeviceNode(document, name, type);
        if (device)
            result = device->ChildNodes()->FindNode(child);
        else
        {
            if (!create)
                return nullptr;
            device = document->DocumentElement()->AddChild(DeviceElement);
            device->SetAttribute("name", name);
            device->SetAttribute("type", IntToStr(type));
        }
        // The device either existed or was just added. The create flag is not tested here, so a
        // call with create false can still change the document when the device lacks this child.
        if (!result)
            result = device->AddChild(child);
    }
    catch (const std::exception&)
    {}
    return result;
}

int ReadElementInt(const _di_IXMLNode& element, int defaultValue)
{
    try
    {
        if (!element)
            return defaultValue;
        const Variant value = element->NodeValue();
        if (VarIsNull(value) || VarIsEmpty(value))
            return defaultValue;
        int number = 0;
        return TryStrToInt(VarToStr(value), number) ? number : defaultValue;
    }
    catch (const std::exception&)
    {
        return defaultValue;
    }
}
} // namespace xml
