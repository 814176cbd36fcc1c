#pragma once
// The text form of a hive file. Line based and meant to be read by people:
//
//   QEL-REGISTRY-HIVE 1
//   [Software\NORVANE\Hestan\2.00]
//   "AppPath"=sz:"/opt/qel/app"
//   "TimeshiftMaxTime"=dword:1800000
//   "ShowData"=binary:0a00140000000000
//   "Servers"=multi_sz:"one","two"
//   @=sz:"the key's default value"
//
// The first line names the format and its version. A key has a header line with its path from the
// hive's root (the root itself is "[]"), followed by its values, one a line: a quoted name ("@"
// for the default value), "=", a type and the data. The writer gives a header to every key that
// holds values or has no sub-keys; a header creates the keys on its path, so a key that only leads
// to others needs none. Types: sz and
// expand_sz (one quoted text), multi_sz (quoted texts separated by commas), dword and qword
// (decimal numbers), binary and none (hex bytes), and hex(N) (any type number N with hex bytes),
// which also carries data that does not fit its type's short form (a text without its terminating
// zero, a dword of another size), so that every value reads back byte for byte.
// Quoted texts escape backslash, quote and control characters (\\ \" \n \r \t \xHH); in key paths,
// whose names cannot hold a backslash, '%' and control characters are written as %HH.
// Blank lines and lines starting with ';' are ignored. A text beyond the registry's bounds
// (RegistryKey.h: name lengths, depth, data size) does not parse.

#include "win/RegistryKey.h"

#include <string>
#include <string_view>

namespace registry
{
class HiveFormat
{
public:
    static constexpr int Version = 1;

    // Parses a hive file's text into `root` (which is emptied first). On failure returns false
    // with the line number (from 1) and the reason.
    static bool Parse(std::string_view text, RegistryKey& root, int& errorLine, std::string& errorReason);

    // The text of a hive.
    static std::string Write(const RegistryKey& root);
};
} // namespace registry
