/*
 * Keeps a data module listed with the global screen, when there is one, and runs OnDestroy before
 * delisting it.
 */
#include "vcl/TDataModule.h"

#include "vcl/TScreen.h"

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner)
{
    if (Screen)
        Screen->AddDataModule(this);
}

TDataModule::~TDataModule()
{
    if (OnDestroy)
        OnDestroy(this);
    if (Screen)
        Screen->RemoveDataModule(this);
}

void TDataModule::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}
