/*
 * Keeps a table from class name to page builder and one readiness test for the page on show.
 * Families fill the table, and the form looks builders up in it when it makes a page. Both live in
 * function statics, created at first use, so registration works however early it comes.
 */
#include "GalleryPages.h"

#include "vcl/ComponentClasses.h"
#include "vcl/TLabel.h"
#include "vcl/TWinControl.h"

#include <map>

namespace
{
std::map<String, TGalleryPageBuilder>& Builders()
{
    static std::map<String, TGalleryPageBuilder> Table;
    return Table;
}
} // namespace

void RegisterGalleryPage(const String& ClassName, TGalleryPageBuilder Build)
{
    Builders()[ClassName] = std::move(Build);
}

namespace
{
std::function<bool()>& PageReady()
{
    static std::function<bool()> Ready;
    return Ready;
}
} // namespace

void SetGalleryPageReady(std::function<bool()> Ready)
{
    PageReady() = std::move(Ready);
}

bool GalleryPageReady()
{
    // An empty test counts as ready.
    return !PageReady() || PageReady()();
}

TGalleryPageBuilder FindGalleryPage(const String& ClassName)
{
    // Uses find because operator[] would add an empty entry for an unknown class.
    const auto It = Builders().find(ClassName);
    return It == Builders().end() ? TGalleryPageBuilder() : It->second;
}

std::vector<String> GalleryClassNames()
{
    RegisterGalleryFamilies();
    return ComponentClassNames(GalleryPalettePage);
}

TLabel* AddGalleryLabel(TWinControl* Page, const String& Text, int X, int Y, int Width)
{
    auto* Label = new TLabel(Page);
    Label->SetParent(Page);
    Label->SetCaption(Text);
    Label->SetBounds(X, Y, Width, 16);
    return Label;
}
