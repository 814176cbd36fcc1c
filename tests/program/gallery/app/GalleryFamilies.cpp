// The control families the gallery shows, one line a family: each registers its classes on the
// palette and their sample pages.

#include "GalleryPages.h"

void RegisterGalleryFamilies()
{
    static const bool Done = [] {
        RegisterControlsExtraGallery();
        RegisterCatalogueGallery();
        RegisterTimelineGallery();
        RegisterListViewerGallery();
        RegisterThumbnailBrowserGallery();
        return true;
    }();
    (void)Done;
}
