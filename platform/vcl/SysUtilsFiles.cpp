/*
 * Takes file names apart as plain text, and asks about or changes files through POSIX calls and
 * std::filesystem. The name functions work without looking at the disk, except that ExpandFileName
 * may need the current folder. File system failures come back as false and not as exceptions.
 */
#include "vcl/SysUtilsFiles.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

String ExtractFilePath(const String& FileName)
{
    const auto P = FileName.rfind('/');
    return P == String::npos ? String() : FileName.substr(0, P + 1);
}

String ExtractFileDir(const String& FileName)
{
    const auto P = FileName.rfind('/');
    if (P == String::npos)
        return String();
    // A file directly under the root gives "/", since cutting the slash would leave an empty name.
    return P == 0 ? String("/") : FileName.substr(0, P);
}

String ExtractFileName(const String& FileName)
{
    const auto P = FileName.rfind('/');
    return P == String::npos ? FileName : FileName.substr(P + 1);
}

String ExtractFileExt(const String& FileName)
{
    // Looking for either character finds whichever comes last. In "a.b/c" that is the slash, so
    // the dot belongs to a folder and there is no extension.
    const auto P = FileName.find_last_of("./");
    if (P == String::npos || FileName[P] != '.')
        return String();
    return FileName.substr(P);
}

String ExtractFileDrive(const String& FileName)
{
    // For "//srv/data/x" the slashes found are at 5 and 10, giving "//srv/data". A server without
    // a share gives an empty result.
    if (FileName.size() > 2 && FileName[0] == '/' && FileName[1] == '/' && FileName[2] != '/')
    {
        const auto Server = FileName.find('/', 2);
        if (Server == String::npos)
            return String();
        const auto Share = FileName.find('/', Server + 1);
        return FileName.substr(0, Share);
    }
    return String();
}

String ChangeFileExt(const String& FileName, const String& Extension)
{
    // Extension is added as it stands, so it needs its own dot. An empty one removes the old
    // extension.
    const auto P = FileName.find_last_of("./");
    if (P == String::npos || FileName[P] != '.')
        return FileName + Extension;
    return FileName.substr(0, P) + Extension;
}

String IncludeTrailingPathDelimiter(const String& S)
{
    return !S.empty() && S.back() == '/' ? S : S + '/';
}

String ExcludeTrailingPathDelimiter(const String& S)
{
    // The root "/" is kept whole, and only one slash is removed.
    if (S.size() > 1 && S.back() == '/')
        return S.substr(0, S.size() - 1);
    return S;
}

String ExpandFileName(const String& FileName)
{
    if (FileName.empty())
        return String();
    std::error_code Ec;
    fs::path P = fs::path(FileName).is_absolute() ? fs::path(FileName) : fs::current_path(Ec) / FileName;
    String R = P.lexically_normal().string();
    // Normalising is purely textual and doesn't follow links. It leaves a trailing slash for names
    // such as "dir/..", which is dropped unless the caller wrote one.
    if (R.size() > 1 && R.back() == '/' && FileName.back() != '/')
        R.pop_back();
    return R;
}

bool FileExists(const String& FileName)
{
    struct stat St
    {};
    // stat follows links, so a link whose target is gone does not exist here, while devices and
    // sockets count as files.
    return !FileName.empty() && stat(FileName.c_str(), &St) == 0 && !S_ISDIR(St.st_mode);
}

bool DirectoryExists(const String& Directory)
{
    struct stat St
    {};
    return !Directory.empty() && stat(Directory.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

bool ForceDirectories(const String& Dir)
{
    if (Dir.empty())
        return false;
    std::error_code Ec;
    fs::create_directories(ExcludeTrailingPathDelimiter(Dir), Ec);
    // create_directories also returns false when the folder was already there, so the answer comes
    // from looking again.
    return DirectoryExists(Dir);
}

bool DeleteFile(const String& FileName)
{
    // unlink removes a link and not its target. A link to a folder counts as a folder here and is
    // refused.
    return !DirectoryExists(FileName) && unlink(FileName.c_str()) == 0;
}

bool RenameFile(const String& OldName, const String& NewName)
{
    // Like the platform's rename, an existing target is not replaced.
    struct stat St
    {};
    // lstat also notices a link with a missing target. The check is needed because rename would
    // replace an existing file.
    if (lstat(NewName.c_str(), &St) == 0)
        return false;
    return rename(OldName.c_str(), NewName.c_str()) == 0;
}
