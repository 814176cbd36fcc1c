/*
 * Creates or takes over a COM composer and forwards composition calls to it, turning failures into
 * false.
 */
#include "catalogue/TGellow3.h"

#include "com/ClassObjects.h"
#include "media/image/QELGellow3.h"

TGellow3::TGellow3()
{
    ComPtr<IGellow3> Composer;
    if (SUCCEEDED(CoCreateInstance(CLSID_Gellow3, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&Composer))))
        FComposer = Composer;
}

TGellow3::TGellow3(IGellow3* Composer) : FComposer(Composer) {}

TGellow3::~TGellow3() = default;

bool TGellow3::ComposeMedia(IUnknown* A, IUnknown* B, IUnknown** Result, double Progress, long Effect)
{
    if (!Result)
        return false;
    *Result = nullptr;
    if (!FComposer)
        return false;
    // A success code alone is not enough: without a frame in Result the call still counts as
    // failed.
    return SUCCEEDED(FComposer->ComposeMedia(A, B, Result, Progress, Effect)) && *Result;
}
