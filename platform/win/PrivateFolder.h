#pragma once
// Folders that belong to this user alone, such as the per-user runtime folder, which may lie in a
// place everybody can write to (/tmp/qel-<uid> when XDG_RUNTIME_DIR is not set). A folder is made
// when missing (mode 0700, with its missing parents) and is used only when it is a real folder,
// not a symbolic link, owned by this user; a mode that lets others in is taken back to 0700. So
// nobody else can plant a link, a socket or a lock file where this user's processes look.

#include "win/UniqueFd.h"

#include <string>

namespace WinKernel
{
// The folder opened (O_DIRECTORY, for the *at calls), made first when it is missing. Invalid, with
// errno set, when it cannot be made or opened or when it belongs to another user (EPERM).
UniqueFd OpenPrivateFolder(const std::string& path);

// The sub-folder name of an open private folder, made when missing, with the same checks.
UniqueFd OpenPrivateSubfolder(int parent, const std::string& name);
} // namespace WinKernel
