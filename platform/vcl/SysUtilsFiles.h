#pragma once
// File names and the file system. Paths use '/'. A drive, where the functions speak of one, is
// the leading "//server/share" of a network path (empty for ordinary paths).

#include "vcl/System.h"

constexpr char PathDelim = '/';

String ExtractFilePath(const String& FileName); // up to and including the last '/'
String ExtractFileDir(const String& FileName);  // the same without the trailing '/'
String ExtractFileName(const String& FileName); // after the last '/'
String ExtractFileExt(const String& FileName);  // from the last '.' of the name, "" if none
String ExtractFileDrive(const String& FileName);
String ChangeFileExt(const String& FileName, const String& Extension);
String IncludeTrailingPathDelimiter(const String& S);
String ExcludeTrailingPathDelimiter(const String& S);
// Absolute and normalised ("." and ".." resolved), from the current folder.
String ExpandFileName(const String& FileName);

bool FileExists(const String& FileName);
bool DirectoryExists(const String& Directory);
// Creates the folder and every missing parent; false when that fails.
bool ForceDirectories(const String& Dir);
bool DeleteFile(const String& FileName);
bool RenameFile(const String& OldName, const String& NewName);
