/*
 * Reads and writes single settings under one key path through a TRegistry object that is reused
 * for every call. The public methods pass a small lambda to one of three private helpers, which
 * open the key, run it and let KeyScope clean up. A read starts from the caller's default and
 * replaces it only when the value exists with a fitting type and size. A write turns the
 * registry's own exception into a false result. As the object's access mask is shared state, each
 * call has to leave it as it found it.
 */
#include "core/QELRegistry.h"

#include "vcl/ERegistryException.h"
#include "vcl/TRegistry.h"
#include "vcl/TStrings.h"

namespace
{
// Closes the registry object's key and restores its access mask when a call ends, however it ends.
class KeyScope
{
public:
    // The mask is saved here, so the scope must be built before any SetAccess call; otherwise the
    // changed mask would be the one restored.
    explicit KeyScope(TRegistry& registry) : FRegistry(registry), FAccess(registry.Access()) {}
    ~KeyScope()
    {
        FRegistry.CloseKey();
        FRegistry.SetAccess(FAccess);
    }
    KeyScope(const KeyScope&) = delete;
    KeyScope& operator=(const KeyScope&) = delete;

private:
    TRegistry& FRegistry;
    REGSAM FAccess;
};

// The value kinds the reads accept; a value of any other type or size reads as missing.
bool IsText(const TRegDataInfo& info)
{
    return info.RegData == rdString || info.RegData == rdExpandString;
}
bool IsInteger(const TRegDataInfo& info)
{
    // The size is checked along with the type, so a REG_DWORD value of another length gives the
    // default.
    return info.RegData == rdInteger && info.DataSize == 4;
}
bool IsDouble(const TRegDataInfo& info)
{
    // Doubles have no registry type of their own and are told apart by size alone: a binary value
    // of 8 bytes passes both this test and IsBinary.
    return info.RegData == rdBinary && info.DataSize == 8;
}
bool IsBinary(const TRegDataInfo& info)
{
    return info.RegData == rdBinary;
}
} // namespace

QELRegistry::QELRegistry(HKEY rootKey, const String& keyPath)
    : FRegistry(std::make_unique<TRegistry>()), FKeyPath(keyPath)
{
    FRegistry->SetRootKey(rootKey);
    // Writes rely on this mask, because WithKeyForWriting does not set one; KeyScope brings it
    // back after each read has narrowed it to KEY_READ.
    FRegistry->SetAccess(KEY_ALL_ACCESS);
}

QELRegistry::~QELRegistry() = default;

template <class Action>
void QELRegistry::WithKeyForReading(bool canCreate, Action action)
{
    KeyScope scope(*FRegistry);
    FRegistry->SetAccess(KEY_READ);
    if (FRegistry->OpenKey(FKeyPath, canCreate))
        action();
}

// Only ERegistryException becomes false here; another exception type leaves the call, after
// KeyScope has closed the key.
template <class Action>
bool QELRegistry::WithKeyForWriting(bool canCreate, Action action)
{
    KeyScope scope(*FRegistry);
    if (!FRegistry->OpenKey(FKeyPath, canCreate))
        return false;
    try
    {
        action();
    }
    catch (const ERegistryException&)
    {
        return false;
    }
    return true;
}

// Type and size are checked before the action runs, so the typed read inside it meets only a value
// that it can take.
template <class Action>
void QELRegistry::WithValueForReading(const String& name, bool (*accepts)(const TRegDataInfo&), Action action)
{
    WithKeyForReading(false, [&] {
        TRegDataInfo info;
        if (FRegistry->GetDataInfo(name, info) && accepts(info))
            action();
    });
}

String QELRegistry::ReadString(const String& name, const String& defaultValue)
{
    String result = defaultValue;
    WithValueForReading(name, IsText, [&] { result = FRegistry->ReadString(name); });
    return result;
}

int QELRegistry::ReadInteger(const String& name, int defaultValue)
{
    int result = defaultValue;
    WithValueForReading(name, IsInteger, [&] { result = FRegistry->ReadInteger(name); });
    return result;
}

bool QELRegistry::ReadBool(const String& name, bool defaultValue)
{
    bool result = defaultValue;
    WithValueForReading(name, IsInteger, [&] { result = FRegistry->ReadBool(name); });
    return result;
}

double QELRegistry::ReadFloat(const String& name, double defaultValue)
{
    double result = defaultValue;
    WithValueForReading(name, IsDouble, [&] { result = FRegistry->ReadFloat(name); });
    return result;
}

bool QELRegistry::ReadBinary(const String& name, std::vector<std::uint8_t>& bytes)
{
    // The bytes go into a local vector first and are moved out at the end, so a read that raises
    // halfway leaves the caller's vector as it was.
    bool found = false;
    WithValueForReading(name, IsBinary, [&] {
        const int size = FRegistry->GetDataSize(name);
        std::vector<std::uint8_t> read(size > 0 ? static_cast<std::size_t>(size) : 0);
        // An empty value has nothing to copy, yet it still counts as found and empties the
        // caller's vector.
        if (!read.empty())
            FRegistry->ReadBinaryData(name, read.data(), static_cast<int>(read.size()));
        bytes = std::move(read);
        found = true;
    });
    return found;
}

void QELRegistry::ReadNames(TStrings* list)
{
    // Cleared before the key is opened, so a missing key gives an empty list and not the old
    // entries.
    list->Clear();
    WithKeyForReading(false, [&] { FRegistry->GetValueNames(list); });
}

void QELRegistry::ReadSubKeys(TStrings* list)
{
    list->Clear();
    WithKeyForReading(true, [&] { FRegistry->GetKeyNames(list); });
}

bool QELRegistry::WriteString(const String& name, const String& value)
{
    return WithKeyForWriting(true, [&] { FRegistry->WriteString(name, value); });
}

bool QELRegistry::WriteInteger(const String& name, int value)
{
    return WithKeyForWriting(true, [&] { FRegistry->WriteInteger(name, value); });
}

bool QELRegistry::WriteBool(const String& name, bool value)
{
    return WithKeyForWriting(true, [&] { FRegistry->WriteBool(name, value); });
}

bool QELRegistry::WriteFloat(const String& name, double value)
{
    return WithKeyForWriting(true, [&] { FRegistry->WriteFloat(name, value); });
}

bool QELRegistry::WriteBinary(const String& name, const std::vector<std::uint8_t>& bytes)
{
    return WithKeyForWriting(true,
                             [&] { FRegistry->WriteBinaryData(name, bytes.data(), static_cast<int>(bytes.size())); });
}

bool QELRegistry::ValueExists(const String& name)
{
    bool result = false;
    WithKeyForReading(false, [&] { result = FRegistry->ValueExists(name); });
    return result;
}

bool QELRegistry::KeyExists(const String& name)
{
    bool result = false;
    WithKeyForReading(false, [&] { result = FRegistry->KeyExists(name); });
    return result;
}

bool QELRegistry::DeleteValue(const String& name)
{
    // The answer comes from the registry call and not from the helper: it stays false when the key
    // does not open or the call raises. The key path is not created just to delete something from
    // it.
    bool result = false;
    WithKeyForWriting(false, [&] { result = FRegistry->DeleteValue(name); });
    return result;
}

bool QELRegistry::DeleteKey(const String& name)
{
    bool result = false;
    WithKeyForWriting(false, [&] { result = FRegistry->DeleteKey(name); });
    return result;
}

String QELRegistry::ReadProblem() const
{
    return registry::HiveReadProblem(FRegistry->RootKey());
}

String QELRegistry::WriteProblem() const
{
    return registry::HiveWriteProblem(FRegistry->RootKey());
}

String QELRegistry::SetAsideProblem() const
{
    return registry::HiveSetAside(FRegistry->RootKey());
}
