/*
 * Measures the whole name on the canvas and, while it is too wide, cuts one more leading folder
 * and measures again. The part after the last slash is kept whole, so the result can still be
 * wider than MaxLen.
 */
#include "vcl/MinimizeName.h"

#include "vcl/TCanvas.h"

namespace
{
// "/a/b/c/" -> "/.../b/c/"; "/.../b/c/" -> "/.../c/"; "/.../" -> ".../"; ".../" or a last
// folder -> "".
String CutFirstFolder(const String& Folder)
{
    if (Folder == "/.../")
        return ".../";
    const bool Rooted = !Folder.empty() && Folder[0] == '/';
    String Rest = Rooted ? Folder.substr(1) : Folder;
    if (Rest.rfind(".../", 0) == 0)
        Rest = Rest.substr(4);
    const auto Slash = Rest.find('/');
    if (Slash == String::npos || Slash + 1 >= Rest.size())
        return Rooted ? String("/.../") : String();
    return (Rooted ? String("/.../") : String(".../")) + Rest.substr(Slash + 1);
}
} // namespace

String MinimizeName(const String& FileName, TCanvas* Canvas, int MaxLen)
{
    const auto Slash = FileName.rfind('/');
    String Folder = Slash == String::npos ? String() : FileName.substr(0, Slash + 1);
    const String Name = Slash == String::npos ? FileName : FileName.substr(Slash + 1);
    String Result = FileName;
    // A name without a slash has an empty Folder and comes back unchanged. Otherwise the cuts end
    // in "", which stops the loop even when nothing fits.
    while (!Folder.empty() && Canvas->TextWidth(Result) > MaxLen)
    {
        Folder = CutFirstFolder(Folder);
        Result = Folder + Name;
    }
    return Result;
}
