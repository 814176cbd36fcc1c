#pragma once
// The frame of "settings.xml": a `settings` document element holding one `device` element per
// tuner (attributes `name` and `type`, identified by both), under which every part of the
// program keeps one child of its own. Every user loads the whole file, changes its own child and
// saves the whole document, so the other parts' children are written back as they were read.
// These functions swallow the document's exceptions and answer null or the default, except
// LoadSettingsFile, whose failure is the caller's to report.

#include "vcl/IXMLNode.h"
#include "vcl/System.h"

#include <cstdint>

class TXMLDocument;

namespace xml
{
// The largest file of this frame that is read: about half a million channels, far beyond any
// tuner's list.
inline constexpr std::uint64_t MaxSettingsFileSize = 64ULL << 20;

// Loads a file of this frame into the document. A file that is not well-formed, whose document
// element is not `settings`, that is no regular file (a pipe, a device) or that is larger than
// MaxSettingsFileSize raises EXMLDocError naming the file and the reason: such a file is never
// written over, since every tuner's channels and tasks are in it.
void LoadSettingsFile(TXMLDocument* document, const String& path);

// The first child element of the document element whose `name` is the name (exact) and whose
// `type` read as an integer is the type; null when there is none or no document element.
_di_IXMLNode FindDeviceNode(TXMLDocument* document, const String& name, int type);

// The attribute as text; the default when it is missing or cannot be read.
String ReadAttributeText(const _di_IXMLNode& node, const String& attribute, const String& defaultValue);
// The attribute as an integer; the default when it is missing or not a number.
int ReadAttributeInt(const _di_IXMLNode& node, const String& attribute, int defaultValue);

// The named child of the device's element. A missing document element is added as `settings`;
// a document element of another name is left as it is and the result is null. A missing device
// element is added only with `create` (else null); a missing child of an existing device element
// is always added. On a failure of the document, what was found so far, or null.
_di_IXMLNode GetDeviceChildNode(TXMLDocument* document, const String& name, int type, const String& child, bool create);

// The element's text as an integer; the default when the element is missing, has no value or
// its text is not a number.
int ReadElementInt(const _di_IXMLNode& element, int defaultValue);
} // namespace xml
