#pragma once
// Shortens a file or folder name to fit a width on a canvas: leading folders are replaced by
// "..." one by one ("/home/user/Videos/TV" -> "/.../Videos/TV" -> "/.../TV" -> ".../TV" -> "TV")
// until the text fits or only the last name is left.

#include "vcl/System.h"

class TCanvas;

String MinimizeName(const String& FileName, TCanvas* Canvas, int MaxLen);
