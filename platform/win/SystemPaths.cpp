/*
 * Works out each location afresh from the environment, without a cache, so a changed variable
 * shows in the next call. A non-empty QEL_ROOT decides the install, config, data, documents and
 * runtime folders before anything else is looked at; Home does not consult it. Otherwise an XDG
 * variable counts only when it holds an absolute path, and a default takes its place if not.
 */
#include "win/SystemPaths.h"

#include "win/RegularFile.h"

#include <cstdint>
#include <cstdlib>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

#ifndef QEL_DEFAULT_INSTALL_ROOT
#define QEL_DEFAULT_INSTALL_ROOT "/usr/local/share/qel"
#endif

namespace
{
// An unset variable and an empty one both give an empty string, so callers need only one test.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string StripTrailingSlash(std::string path)
{
    // Stops at one character so that the root survives: "/a//" becomes "/a" and "///" becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The desktop's list of the user's folders is a few lines long.
constexpr std::uint64_t MaxUserDirsSize = 1ULL << 20;

// Reads XDG_DOCUMENTS_DIR from user-dirs.dirs: a line XDG_DOCUMENTS_DIR="$HOME/Documents". Only a
// regular file is read (a pipe in its place would hold every start up).
std::string DocumentsFromUserDirs(const std::string& configHome, const std::string& home)
{
    const Files::RegularFile file = Files::RegularFile::Read(configHome + "/user-dirs.dirs", MaxUserDirsSize);
    std::istringstream in(file.Bytes());
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line))
    {
        // rfind from position 0 matches only at the start of the line, so commented-out and
        // indented entries are skipped.
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Only a leading $HOME, five characters long, is expanded: with home "/home/u",
        // "$HOME/Docs" becomes "/home/u/Docs".
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // An empty or relative value does not end the search; the first absolute one wins.
        if (!value.empty() && value.front() == '/')
            return StripTrailingSlash(value);
    }
    return {};
}
} // namespace

namespace SystemPaths
{
std::string TestRoot()
{
    return StripTrailingSlash(Env("QEL_ROOT"));
}

std::string Home()
{
    std::string home = Env("HOME");
    if (home.empty())
    {
        // getpwuid's record may be overwritten by a later call, so the folder is copied at once.
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    return home.empty() ? std::string("/tmp") : StripTrailingSlash(home);
}

std::string InstallRoot()
{
    const std::string root = TestRoot();
    return root.empty() ? StripTrailingSlash(QEL_DEFAULT_INSTALL_ROOT) : root + "/install";
}

std::string AppFolder()
{
    return InstallRoot() + "/app";
}

std::string MachineHiveFile()
{
    return InstallRoot() + "/registry/machine.hive";
}

std::string UserConfigHome()
{
    const std::string root = TestRoot();
    if (!root.empty())
        return root + "/config";
    const std::string xdg = Env("XDG_CONFIG_HOME");
    // The empty test must come first, as front() on an empty string is undefined.
    return xdg.empty() || xdg.front() != '/' ? Home() + "/.config" : StripTrailingSlash(xdg);
}

std::string UserHiveFile()
{
    return UserConfigHome() + "/qel/user.hive";
}

std::string UserDataHome()
{
    const std::string root = TestRoot();
    if (!root.empty())
        return root + "/data";
    const std::string xdg = Env("XDG_DATA_HOME");
    return xdg.empty() || xdg.front() != '/' ? Home() + "/.local/share" : StripTrailingSlash(xdg);
}

std::string Documents()
{
    const std::string root = TestRoot();
    if (!root.empty())
        return root + "/documents";
    // An exported XDG_DOCUMENTS_DIR comes first, as desktop tools take it; then user-dirs.dirs.
    const std::string exported = Env("XDG_DOCUMENTS_DIR");
    if (!exported.empty() && exported.front() == '/')
        return StripTrailingSlash(exported);
    const std::string fromFile = DocumentsFromUserDirs(UserConfigHome(), Home());
    return fromFile.empty() ? Home() + "/Documents" : fromFile;
}

std::string Runtime()
{
    const std::string root = TestRoot();
    if (!root.empty())
        return root + "/run";
    const std::string xdg = Env("XDG_RUNTIME_DIR");
    if (!xdg.empty() && xdg.front() == '/')
        return StripTrailingSlash(xdg) + "/qel";
    // The user id keeps the users' folders apart in the shared /tmp: user 1000 gets
    // "/tmp/qel-1000".
    return "/tmp/qel-" + std::to_string(getuid());
}
} // namespace SystemPaths
