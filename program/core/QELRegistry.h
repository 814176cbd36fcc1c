#pragma once
// The program's settings store in the registry. A store is bound to a root key (the user's or the
// machine's hive) and a key path below it, normally with a trailing backslash. Every operation
// opens that key, does one thing and closes it again, so no key stays open between calls.
// Reads never fail for a missing key or value: they return the caller's default. A value of
// another type (or size) than a read asks for counts as missing too, so a setting damaged by hand
// or by another program gives its default instead of ending the caller. Writes create the key path
// when it is missing; a write that cannot be made says so by its result, and why the hive could
// not be read or written is there in words for the user.

#include "vcl/System.h"
#include "win/Registry.h"

#include <cstdint>
#include <memory>
#include <vector>

class TRegistry;
class TStrings;
struct TRegDataInfo;

class QELRegistry
{
public:
    QELRegistry(HKEY rootKey, const String& keyPath);
    ~QELRegistry();
    QELRegistry(const QELRegistry&) = delete;
    QELRegistry& operator=(const QELRegistry&) = delete;

    // Text (REG_SZ or REG_EXPAND_SZ, not expanded); an existing empty text reads as "".
    String ReadString(const String& name, const String& defaultValue);
    // REG_DWORD of 4 bytes only, as a signed 32-bit number.
    int ReadInteger(const String& name, int defaultValue);
    // REG_DWORD; any non-zero number is true.
    bool ReadBool(const String& name, bool defaultValue);
    // REG_BINARY of exactly 8 bytes: an IEEE double in little-endian order.
    double ReadFloat(const String& name, double defaultValue);
    // REG_BINARY: the whole value into `bytes`; false (bytes untouched) when it is missing or of
    // another type.
    bool ReadBinary(const String& name, std::vector<std::uint8_t>& bytes);
    // Empties the list, then fills it with the names of the key's values.
    void ReadNames(TStrings* list);
    // Fills the list with the names of the key's sub-keys; creates the key when missing.
    void ReadSubKeys(TStrings* list);

    // Each write returns whether the value was written: false, with nothing written, when the key
    // cannot be opened or created for writing (a hive this process cannot write) or the registry
    // refuses the value (a full disk, say). A write never raises: the program writes settings in
    // its close and in destructors, which must run to their end.
    bool WriteString(const String& name, const String& value);
    bool WriteInteger(const String& name, int value);
    // Stored as REG_DWORD 1 or 0.
    bool WriteBool(const String& name, bool value);
    bool WriteFloat(const String& name, double value);
    bool WriteBinary(const String& name, const std::vector<std::uint8_t>& bytes);

    // Why the store's hive cannot be read, and why the last write of it failed, naming its file
    // and giving the system's reason ("Cannot write file \"...\". No space left on device"); empty
    // when it can be read, or when no write failed since the last that succeeded.
    String ReadProblem() const;
    String WriteProblem() const;
    // When this process found the store's hive damaged, moved it aside and started it empty (every
    // setting in it back at its default): the hive, the damage and the file it was moved to; else
    // empty.
    String SetAsideProblem() const;

    bool ValueExists(const String& name);
    bool KeyExists(const String& name);
    bool DeleteValue(const String& name);
    // Deletes a sub-key of the key path with everything below it.
    bool DeleteKey(const String& name);

private:
    // Runs `action` on the key path opened for reading (KEY_READ, without creating it) and puts
    // the access mask back and closes the key afterwards, also when `action` raises.
    template <class Action>
    void WithKeyForReading(bool canCreate, Action action);
    // Runs `action` on the key path opened with full access, created when `canCreate`; the key
    // is closed afterwards. False when the key does not open (nothing runs then) or `action`
    // raises the registry's error.
    template <class Action>
    bool WithKeyForWriting(bool canCreate, Action action);
    // Runs `action` on the key path opened for reading when it holds the value `name` and
    // `accepts` takes its type and size; nothing runs otherwise.
    template <class Action>
    void WithValueForReading(const String& name, bool (*accepts)(const TRegDataInfo&), Action action);

    std::unique_ptr<TRegistry> FRegistry;
    String FKeyPath;
};
