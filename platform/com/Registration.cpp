/*
 * Writes, removes and looks up the registry entries that tie a class id to its module and ProgIDs.
 * RegisterClassEntries turns a ClassRegistration into a flat list of values and writes them one
 * after another; UnregisterClassEntries deletes the top keys of the same entries. The lookups read
 * back what registration wrote: class id to module path, ProgID to class id and class id to
 * ProgID. The registry access goes through the small helpers at the top, which work on paths below
 * HKEY_CLASSES_ROOT and open and close a key per call.
 */
#include "com/Registration.h"

#include "com/ClassObjects.h"
#include "com/HResult.h"
#include "com/TaskMemory.h"
#include "win/Registry.h"

#include <cstring>

#include <utility>

namespace
{
// An open registry key, closed when it goes away.
class Key
{
public:
    Key() = default;
    // A copy would close the same handle a second time.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key()
    {
        if (FKey)
            RegCloseKey(FKey);
    }
    // Gives the open and create calls the slot to fill. Use it once per Key: a second open would
    // overwrite the first handle without closing it.
    HKEY* Out() { return &FKey; }
    HKEY Get() const { return FKey; }

private:
    HKEY FKey = nullptr;
};

// Replaces every %MODULE% in text. The search resumes behind the inserted path, so a path that
// itself contains the marker is not expanded again and the loop ends. With modulePath "/lib/a.so",
// "%MODULE%,1" becomes "/lib/a.so,1".
std::string ReplaceModule(std::string text, const std::string& modulePath)
{
    const std::string marker = "%MODULE%";
    for (std::size_t pos = text.find(marker); pos != std::string::npos;
         pos = text.find(marker, pos + modulePath.size()))
        text.replace(pos, marker.size(), modulePath);
    return text;
}

// Creates the key path below HKEY_CLASSES_ROOT and sets one REG_SZ value in it.
LONG SetText(const std::string& keyPath, const std::string& name, const std::string& data)
{
    Key key;
    LONG rc = RegCreateKeyEx(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                             nullptr, key.Out(), nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    // An empty name becomes null, which selects the key's default value. The size counts the
    // terminating null, as REG_SZ data requires, so "abc" is stored as 4 bytes.
    return RegSetValueEx(key.Get(), name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(data.c_str()), static_cast<DWORD>(data.size() + 1));
}

// Makes a key without setting a value in it. A key that already exists is opened instead, which
// also counts as success.
LONG CreateKey(const std::string& keyPath)
{
    Key key;
    return RegCreateKeyEx(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                          key.Out(), nullptr);
}

// Reads a REG_SZ value below HKEY_CLASSES_ROOT.
bool GetText(const std::string& keyPath, const char* name, std::string& data)
{
    Key key;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    // The first query fetches only type and size, so that the buffer can be allocated for the
    // second. Values that are not text are refused; REG_EXPAND_SZ text is returned with its
    // variables unexpanded.
    if (RegQueryValueEx(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    std::string buffer(size, '\0');
    if (RegQueryValueEx(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
        ERROR_SUCCESS)
        return false;
    // The stored size normally includes the terminating null, which must not become part of the
    // std::string. The caller's data is assigned only after this point, so a failed read leaves it
    // unchanged.
    buffer.resize(size);
    while (!buffer.empty() && buffer.back() == '\0')
        buffer.pop_back();
    data = std::move(buffer);
    return true;
}

// Deletes a key with everything below it; a missing key counts as deleted. An empty path would
// mean HKEY_CLASSES_ROOT itself, so it is skipped. Unregistering a class without a ProgId does
// pass one.
LONG DeleteTree(const std::string& keyPath)
{
    if (keyPath.empty())
        return ERROR_SUCCESS;
    const LONG rc = RegDeleteTree(HKEY_CLASSES_ROOT, keyPath.c_str());
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}
} // namespace

namespace com
{
HRESULT RegisterClassEntries(REFCLSID clsid, const ClassRegistration& r, const std::string& modulePath)
{
    const std::string id = GuidToString(clsid);
    const std::string classKey = "CLSID\\" + id;
    auto text = [&](const std::string& value) { return ReplaceModule(value, modulePath); };

    // Each item is a key path, then value name and data; an empty name means the default value.
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> values = {
        {classKey, {"", text(r.Description)}},
        {classKey + "\\InprocServer32", {"", modulePath}},
    };
    if (!r.ThreadingModel.empty())
        values.push_back({classKey + "\\InprocServer32", {"ThreadingModel", r.ThreadingModel}});
    if (!r.ProgId.empty())
    {
        values.push_back({classKey + "\\ProgID", {"", r.ProgId}});
        values.push_back({r.ProgId, {"", text(r.Description)}});
        values.push_back({r.ProgId + "\\CLSID", {"", id}});
    }
    if (!r.VersionIndependentProgId.empty())
    {
        values.push_back({classKey + "\\VersionIndependentProgID", {"", r.VersionIndependentProgId}});
        values.push_back({r.VersionIndependentProgId, {"", text(r.Description)}});
        values.push_back({r.VersionIndependentProgId + "\\CLSID", {"", id}});
        // CurVer leads from the version-independent name to the versioned one, so it needs both.
        if (!r.ProgId.empty())
            values.push_back({r.VersionIndependentProgId + "\\CurVer", {"", r.ProgId}});
    }
    if (r.TypeLib != GUID_NULL)
    {
        values.push_back({classKey + "\\TypeLib", {"", GuidToString(r.TypeLib)}});
        values.push_back({classKey + "\\Version", {"", r.TypeLibVersion}});
        values.push_back({"TypeLib\\" + GuidToString(r.TypeLib) + "\\" + r.TypeLibVersion, {"", text(r.TypeLibName)}});
    }
    for (const RegistryEntry& entry : r.ClassValues)
        values.push_back({classKey + "\\" + entry.Key, {entry.Name, text(entry.Data)}});
    for (const RegistryEntry& entry : r.Extra)
        values.push_back({entry.Key, {entry.Name, text(entry.Data)}});

    // The first refused write ends the registration; entries written before it stay in the
    // registry.
    for (const auto& [key, value] : values)
        if (SetText(key, value.first, value.second) != ERROR_SUCCESS)
            return REGDB_E_WRITEREGDB;
    for (const std::string& subkey : r.Subkeys)
        if (CreateKey(classKey + "\\" + subkey) != ERROR_SUCCESS)
            return REGDB_E_WRITEREGDB;
    return S_OK;
}

HRESULT UnregisterClassEntries(REFCLSID clsid, const ClassRegistration& r)
{
    // ClassValues and Subkeys need no entry here, because they lie below the CLSID key and go with
    // it. ProgIDs that are not set come in as empty strings, which DeleteTree skips.
    std::vector<std::string> keys = {"CLSID\\" + GuidToString(clsid), r.ProgId, r.VersionIndependentProgId};
    if (r.TypeLib != GUID_NULL)
        keys.push_back("TypeLib\\" + GuidToString(r.TypeLib));
    for (const RegistryEntry& entry : r.Extra)
        keys.push_back(entry.Key);
    // One failure does not stop the loop: the remaining keys are still deleted and the error is
    // reported at the end.
    HRESULT result = S_OK;
    for (const std::string& key : keys)
        if (DeleteTree(key) != ERROR_SUCCESS)
            result = REGDB_E_WRITEREGDB;
    return result;
}

// An InprocServer32 key with an empty default value counts as not registered, since there is no
// path to load.
HRESULT FindInprocServer(REFCLSID clsid, std::string& modulePath)
{
    if (!GetText("CLSID\\" + GuidToString(clsid) + "\\InprocServer32", nullptr, modulePath) || modulePath.empty())
        return REGDB_E_CLASSNOTREG;
    return S_OK;
}
} // namespace com

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid)
{
    if (!lpszProgID || !lpclsid)
        return E_INVALIDARG;
    std::string progId = lpszProgID;
    std::string text;
    // A version-independent ProgID normally names its class directly; when it only names its
    // current version (CurVer), follow that once.
    if (!GetText(progId + "\\CLSID", nullptr, text))
    {
        std::string current;
        if (!GetText(progId + "\\CurVer", nullptr, current) || !GetText(current + "\\CLSID", nullptr, text))
            return CO_E_CLASSSTRING;
    }
    // Parsed into a local first, so *lpclsid is written only when the whole lookup succeeded.
    GUID clsid{};
    if (!com::GuidFromString(text, clsid))
        return CO_E_CLASSSTRING;
    *lpclsid = clsid;
    return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID)
{
    if (!lplpszProgID)
        return E_INVALIDARG;
    *lplpszProgID = nullptr;
    std::string progId;
    if (!GetText("CLSID\\" + com::GuidToString(clsid) + "\\ProgID", nullptr, progId))
        return REGDB_E_CLASSNOTREG;
    // The string is handed over in CoTaskMemAlloc memory, which the caller frees. The extra byte
    // holds the terminating null.
    auto* buffer = static_cast<LPOLESTR>(CoTaskMemAlloc(progId.size() + 1));
    if (!buffer)
        return E_OUTOFMEMORY;
    std::memcpy(buffer, progId.c_str(), progId.size() + 1);
    *lplpszProgID = buffer;
    return S_OK;
}
