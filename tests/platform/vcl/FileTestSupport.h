#pragma once
// File helpers of the class-library tests: a file's whole content, and how many entries a folder
// holds (temporary files left behind by an atomic save would show up here).

#include "vcl/System.h"

#include <dirent.h>
#include <fstream>
#include <sstream>

inline String ReadAll(const String& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
}

// Entries of a folder whose names do not begin with a dot.
inline int FilesIn(const String& Dir)
{
    int N = 0;
    if (DIR* D = opendir(Dir.c_str()))
    {
        while (dirent* E = readdir(D))
            N += E->d_name[0] != '.';
        closedir(D);
    }
    return N;
}
