#pragma once
// Opening files, folders, web addresses and mail addresses with the user's programs, and
// starting programs, always from an argument vector and never through a command line.
// The user's opener is "xdg-open"; the environment variable QEL_OPENER names another program
// (tests point it at a recorder).

#include "win/WinTypes.h"

#include <string>
#include <vector>

// Results of ShellExecute at or below 32 are errors.
constexpr INT_PTR SE_ERR_FNF = 2;
constexpr INT_PTR SE_ERR_PNF = 3;
constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
constexpr INT_PTR SE_ERR_OOM = 8;
constexpr INT_PTR SE_ERR_NOASSOC = 31;
constexpr DWORD ERROR_NO_ASSOCIATION = 1155;

// Verbs "open" (or none) and "explore". When lpFile names a program (an executable file, or a
// bare name found in PATH) it is started in lpDirectory with lpParameters split into separate
// arguments (blanks separate, double quotes group, no other interpretation). Anything else -- a
// document, a folder, a URL, a mail address -- is handed to the user's opener as one argument;
// lpParameters are then ignored. A relative document path is taken from lpDirectory. nShowCmd
// is accepted and not used. Returns a value above 32 on success.
HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       INT nShowCmd);

namespace Launcher
{
// Hands one file, folder, URL or mail address to the user's opener as a single argument. A
// target beginning with '-' is passed as "./-..." so that the opener cannot take it for an
// option. Does not wait for the opener. False with the last error set when it cannot start.
bool Open(const std::string& target);

// Starts a program from an argument vector without waiting for it; pid receives its id.
bool Start(const std::vector<std::string>& arguments, const std::string& directory, DWORD* pid = nullptr);

// The program that opens documents: $QEL_OPENER, else "xdg-open".
std::string Opener();

// Splits a parameter text into arguments: blanks separate, double quotes group ("" inside
// quotes and \" give a quote character).
std::vector<std::string> SplitParameters(const std::string& parameters);
} // namespace Launcher
