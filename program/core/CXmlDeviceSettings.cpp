/*
 * Reads and writes one tuner's audio and surf settings through an XML document kept in memory.
 * Open fills the document, SelectDevice finds the tuner's element, and the getters look values up
 * below it on first use and keep them. Save goes the other way: it puts the kept values into the
 * elements, adding those that are missing, and writes the document to the path given to Open. A
 * negative value means that nothing is known yet.
 */
#include "core/CXmlDeviceSettings.h"

#include "core/XmlDeviceNodes.h"
#include "vcl/EXMLDocError.h"
#include "vcl/IXMLNodeList.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TXMLDocument.h"

namespace
{
// The first child element of that name, added at the end when missing.
_di_IXMLNode ChildOf(const _di_IXMLNode& parent, const String& name)
{
    _di_IXMLNode child = parent->ChildNodes()->FindNode(name);
    return child ? child : parent->AddChild(name);
}
} // namespace

CXmlDeviceSettings::CXmlDeviceSettings() = default;

CXmlDeviceSettings::~CXmlDeviceSettings()
{
    // The node belongs to the document, so the reference to it is given up first; Open keeps the
    // same order.
    FDeviceNode.reset();
    FDocument.reset();
}

void CXmlDeviceSettings::Open(const String& path)
{
    FDeviceNode.reset();
    FDocument = std::make_unique<TXMLDocument>(nullptr);
    FDocument->SetActive(true);
    FDocument->SetVersion("1.0");
    FFilePath = path;
    if (!path.empty() && FileExists(path))
    {
        try
        {
            xml::LoadSettingsFile(FDocument.get(), path);
        }
        catch (const EXMLDocError&)
        {
            // Nothing may be saved over a file that could not be used: it would drop every
            // tuner's channels and tasks.
            FDocument.reset();
            throw;
        }
    }
}

bool CXmlDeviceSettings::HasNodes() const
{
    return FDocument && FDocument->Active() && FDocument->ChildNodes()->Count() > 0;
}

void CXmlDeviceSettings::SelectDevice(const String& name, int type)
{
    FDeviceNode.reset();
    if (!HasNodes())
        return;
    FDeviceName = name;
    FDeviceType = type;
    FDeviceNode = xml::FindDeviceNode(FDocument.get(), name, type);
}

int CXmlDeviceSettings::GetAudioDevice()
{
    // A value that was set or already read is returned without a lookup. A missing one stays -1,
    // so the next call looks again.
    if (FAudioDevice < 0 && FDeviceNode)
    {
        _di_IXMLNode audio = FDeviceNode->ChildNodes()->FindNode("audiodevice");
        FAudioDevice = audio ? xml::ReadElementInt(audio->ChildNodes()->FindNode("num"), -1) : -1;
    }
    return FAudioDevice;
}

int CXmlDeviceSettings::GetAudioInput()
{
    if (FAudioInput < 0 && FDeviceNode)
    {
        _di_IXMLNode audio = FDeviceNode->ChildNodes()->FindNode("audiodevice");
        FAudioInput = audio ? xml::ReadElementInt(audio->ChildNodes()->FindNode("inputnum"), -1) : -1;
    }
    return FAudioInput;
}

int CXmlDeviceSettings::GetSurfMode()
{
    if (FSurfMode < 0 && FDeviceNode)
        FSurfMode = xml::ReadElementInt(FDeviceNode->ChildNodes()->FindNode("serfmode"), 1);
    return FSurfMode;
}

_di_IXMLNode CXmlDeviceSettings::DeviceChild(const String& child)
{
    if (FDeviceNode)
        return FDeviceNode->ChildNodes()->FindNode(child);
    _di_IXMLNode node = xml::GetDeviceChildNode(FDocument.get(), FDeviceName, FDeviceType, child, true);
    // The parent of the found or created child becomes the device element, so the next call for
    // another child takes the short way above and creates nothing.
    if (node)
        FDeviceNode = node->ParentNode();
    return node;
}

void CXmlDeviceSettings::Save()
{
    // A document that could not be loaded is never written over its file.
    if (!FDocument)
        return;
    if (FAudioDevice >= 0)
    {
        _di_IXMLNode audio = DeviceChild("audiodevice");
        if (!audio && FDeviceNode)
            audio = FDeviceNode->AddChild("audiodevice");
        if (audio)
        {
            ChildOf(audio, "num")->SetText(IntToStr(FAudioDevice));
            ChildOf(audio, "inputnum")->SetText(IntToStr(FAudioInput));
        }
    }
    // The call for the audio values may already have found the device element. DeviceChild then
    // only searches, so a missing child is added here.
    _di_IXMLNode surf = DeviceChild("serfmode");
    if (!surf && FDeviceNode)
        surf = FDeviceNode->AddChild("serfmode");
    if (surf)
        surf->SetText(IntToStr(FSurfMode));

    if (!HasNodes())
        return;
    FDocument->SetActive(true);
    TXMLDocOptions options = FDocument->Options();
    options << doNodeAutoCreate << doNodeAutoIndent;
    FDocument->SetOptions(options);
    FDocument->SaveToFile(FFilePath);
    // HasNodes is false for a closed document, so SelectDevice finds nothing after a save until
    // Open is called again.
    FDocument->SetActive(false);
}
