#pragma once
// The property frame behind OleCreatePropertyFrame: a modal dialog owned by the caller's window,
// at x, y of its client area, one tab per page, OK, Cancel and Apply (TPropertyFrameForm).
// TApplication::Initialize installs it; a program that skins its dialogs gives the frame its look.

#include "com/PropertyPages.h"

#include <functional>

class TForm;

// Makes OleCreatePropertyFrame show this frame.
void InstallPropertyFrame();

// What the frame does to its form before it lays out its controls (a skinned frame, say); an empty
// function leaves the class library's own look.
void SetPropertyFrameLook(std::function<void(TForm& Frame)> Look);

// The frame for one request: the pages are made by their class ids and given the objects; pages
// that cannot be made or refuse the objects are left out. S_OK once the frame closed (OK or
// Cancel), E_NOINTERFACE when no page was left to show.
HRESULT ShowPropertyFrame(const com::PropertyFrameRequest& Request);
