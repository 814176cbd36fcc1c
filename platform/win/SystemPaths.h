#pragma once
// Where this system keeps things on disk. Every location can be pointed at a test folder with one
// environment variable, QEL_ROOT: then the installation root is $QEL_ROOT/install, the user's
// configuration $QEL_ROOT/config, application data $QEL_ROOT/data, documents
// $QEL_ROOT/documents and per-user runtime files $QEL_ROOT/run.
// Without it the XDG locations apply and the installation root is the build's own.
// Paths are returned without a trailing slash; nothing is created here.

#include <string>

namespace SystemPaths
{
// The value of QEL_ROOT, or empty.
std::string TestRoot();

// Root of the installation: holds the machine registry hive and the installation folder.
std::string InstallRoot();

// The installation folder ("AppPath"): skins, language file, network description files, help.
std::string AppFolder();

// The machine-wide registry hive file.
std::string MachineHiveFile();

// The current user's registry hive file ($XDG_CONFIG_HOME/qel/user.hive).
std::string UserHiveFile();

// $XDG_CONFIG_HOME (default ~/.config).
std::string UserConfigHome();

// $XDG_DATA_HOME (default ~/.local/share): the user's application-data folder.
std::string UserDataHome();

// The user's documents folder: an exported absolute XDG_DOCUMENTS_DIR, else the one user-dirs.dirs
// names, else ~/Documents.
std::string Documents();

// Per-user folder for runtime files such as named-mutex locks and instance sockets.
std::string Runtime();

// The user's home folder.
std::string Home();
} // namespace SystemPaths
