#pragma once
// The user's shell folders as the program uses them: the documents folder and the program's
// own per-user data folder (created, with its parents, when it is missing).

#include "vcl/System.h"

struct _tagSpecialFolders
{
    _tagSpecialFolders();

    // The user's documents folder (created when missing); "/" when the shell cannot tell.
    String Documents;
    // The user's application-data folder (documents when the shell cannot tell) followed by
    // "/NORVANE/QELMorvik", absolute.
    String DataFolder;
};
