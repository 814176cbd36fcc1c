#include "core/_tagSpecialFolders.h"

#include "core/AppConstants.h"
#include "vcl/SysUtilsFiles.h"
#include "win/SpecialFolders.h"

namespace
{
// The program's folder below application data and below documents.
} // namespace

_tagSpecialFolders::_tagSpecialFolders()
{
    // The documents folder always exists on a desktop; a fresh account here may lack it, so it is
    // created rather than dropping the user's recordings into the fallback.
    char path[MAX_PATH + 1] = {};
    if (SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE))
        Documents = path;
    else
        Documents = "/";

    char appData[MAX_PATH + 1] = {};
    String base = Documents;
    if (SHGetFolderPath(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, appData) == 0)
        base = appData;
    DataFolder = ExpandFileName(ExcludeTrailingPathDelimiter(base) + AppConstants::ProgramSubFolder);
    if (!DirectoryExists(DataFolder))
        ForceDirectories(DataFolder);
}
