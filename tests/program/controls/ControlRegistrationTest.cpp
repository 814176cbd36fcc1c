// The controls' palette registration: each class under its page, made by name.

#include "controls/TKVDDocumentView.h"
#include "controls/TKVDFormShadow.h"
#include "controls/TKVDMultyTrim.h"
#include "controls/TQELGraphicPanel.h"
#include "vcl/ComponentClasses.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ControlRegistration, EachUnitPutsItsClassOnItsPage)
{
    // The lookups by class name further down read what these four calls leave behind, so they have
    // to run first.
    Kvdmultytrim::Register();
    Kvddocumentview::Register();
    Kvdformshadow::Register();
    Qelgraphicpanel::Register();
    for (const char* Name : {"TKVDMultyTrim", "TKVDDocumentView", "TKVDFormShadow"})
        EXPECT_EQ(ComponentClassPage(Name), "KVDComponents") << Name;
    EXPECT_EQ(ComponentClassPage("TQELGraphicPanel"), "QELComponents");
    EXPECT_EQ(ComponentClassPage("TNoSuchClass"), "");
    const TComponentFactory Make = FindComponentClass("TKVDMultyTrim");
    // Stops the test before an empty factory could be called on the next line.
    ASSERT_TRUE(Make);
    // The null argument gives the component no owner, so the unique_ptr is the one that deletes
    // it.
    std::unique_ptr<TComponent> Made(Make(nullptr));
    EXPECT_NE(dynamic_cast<TKVDMultyTrim*>(Made.get()), nullptr);
}
