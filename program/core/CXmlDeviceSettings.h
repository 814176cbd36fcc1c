#pragma once
// The device values of one tuner in "settings.xml": the audio capture device and its input
// (`audiodevice` with `num` and `inputnum`) and the surfing mode (`serfmode`). One object serves
// one load or one save: Open, SelectDevice, then the getters, or set the values and Save.
// Saving writes the whole document back, so the other parts' children stay as they were.

#include "vcl/IXMLNode.h"
#include "vcl/System.h"

#include <memory>

class TXMLDocument;

class CXmlDeviceSettings
{
public:
    CXmlDeviceSettings();
    // Releases the document; nothing is saved.
    ~CXmlDeviceSettings();
    CXmlDeviceSettings(const CXmlDeviceSettings&) = delete;
    CXmlDeviceSettings& operator=(const CXmlDeviceSettings&) = delete;

    // Starts a new document (version "1.0") for the path and loads the file when it exists. A
    // file that cannot be parsed or is not a settings file raises EXMLDocError naming it and the
    // reason; the object then holds no document, so a later Save writes nothing and the file
    // stays as it is on disk.
    void Open(const String& path);
    // Finds the tuner's `device` element; never creates one.
    void SelectDevice(const String& name, int type);

    // -1 when not stored or when the device has no element.
    int GetAudioDevice();
    int GetAudioInput();
    // 1 when the device element has no usable `serfmode`; -1 when there is no device element.
    int GetSurfMode();

    void SetAudioDevice(int value) { FAudioDevice = value; }
    void SetAudioInput(int value) { FAudioInput = value; }
    void SetSurfMode(int value) { FSurfMode = value; }

    // Writes the surf mode (and the audio device and input when the device is 0 or more) into
    // the document, creating the device element when needed, and saves the document to the path
    // through a temporary file, so a failed write leaves the previous file whole.
    void Save();

private:
    // The first child of that name of the device element; found through GetDeviceChildNode
    // (creating the device element) when the device element is not known yet.
    _di_IXMLNode DeviceChild(const String& child);
    bool HasNodes() const;

    std::unique_ptr<TXMLDocument> FDocument;
    _di_IXMLNode FDeviceNode;
    int FAudioDevice = -1;
    int FAudioInput = -1;
    int FSurfMode = -1;
    String FFilePath;
    String FDeviceName;
    int FDeviceType = 0;
};
