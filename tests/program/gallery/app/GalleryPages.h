#pragma once
// The gallery's sample pages: for a control class registered on the palette, a builder that places
// the control the gallery made by its registered factory on the page, gives it sample data (and
// may add more samples), and skins it when the gallery's skin switch is on. Each control family
// registers its builders in one function listed in RegisterGalleryFamilies.

#include "vcl/System.h"

#include <functional>
#include <string>
#include <vector>

class TComponent;
class TWinControl;
class TspSkinData;

struct TGalleryContext
{
    TWinControl* Page = nullptr; // parent and owner of everything the page shows
    TspSkinData* Skin = nullptr; // the generated form skin; null when the skin switch is off
    std::string AppFolder;       // the installation folder: sample files and their disk
};

// Control: made by the class's factory with the page as owner; the builder gives it its parent.
using TGalleryPageBuilder = std::function<void(TComponent* Control, const TGalleryContext& Context)>;

// A class registered again replaces its builder.
void RegisterGalleryPage(const String& ClassName, TGalleryPageBuilder Build);
// The builder of a class; empty when none is registered.
TGalleryPageBuilder FindGalleryPage(const String& ClassName);

// Whether the page shown last has settled (work of its own threads done, such as thumbnails);
// a builder whose page fills in later sets it. Pictures of the page wait for it. Building a page
// clears it (a page without one is ready at once).
void SetGalleryPageReady(std::function<bool()> Ready);
bool GalleryPageReady();

// The palette page whose classes the gallery shows.
inline constexpr const char* GalleryPalettePage = "KVDComponents";

// Registers every family's classes on the palette and their pages (GalleryFamilies.cpp). Runs once.
void RegisterGalleryFamilies();
// The classes the gallery shows: those registered on the palette page, in registration order.
std::vector<String> GalleryClassNames();

// The families' registration functions, one a family.
void RegisterControlsExtraGallery();
void RegisterCatalogueGallery();
void RegisterTimelineGallery();
void RegisterListViewerGallery();
void RegisterThumbnailBrowserGallery();

// What the catalogue pages show, for their test: the video sample's size, the trajectory icons'
// size, the storyboard's frame size, its selected frame, its wide frame's colour and the two
// transition pictures' colours.
inline constexpr int GalleryVideoSampleWidth = 96;
inline constexpr int GalleryVideoSampleHeight = 72;
inline constexpr int GalleryTrajectoryWidth = 64;
inline constexpr int GalleryTrajectoryHeight = 48;
inline constexpr int GalleryFrameWidth = 80;
inline constexpr int GalleryFrameHeight = 60;
inline constexpr int GallerySelectedFrame = 2;
inline constexpr int GalleryWideColor = 0x2080E0;
inline constexpr int GalleryTransitionA = 0x0000E0;
inline constexpr int GalleryTransitionB = 0xE00000;

// A one-line caption on a page (the page's samples name what they show).
class TLabel;
TLabel* AddGalleryLabel(TWinControl* Page, const String& Text, int X, int Y, int Width = 460);
