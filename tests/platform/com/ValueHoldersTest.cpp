// The automation value holders and the writers of a caller's variant: what they held goes at the
// end of the scope, what a variant held goes before a new value.
#include "com/ValueHolders.h"
#include "com/ComObject.h"

#include <gtest/gtest.h>

namespace
{
int HeldReleases = 0;

class HeldObject : public ComObjectRoot, public IUnknown
{
public:
    using Interfaces = InterfaceList<IUnknown>;
    void FinalRelease() { ++HeldReleases; }
};

// A new object with one reference, for a variant to hold.
IUnknown* NewHeldObject()
{
    IUnknown* object = nullptr;
    ComObject<HeldObject>::CreateInstance(IID_IUnknown, reinterpret_cast<void**>(&object));
    return object;
}
} // namespace

TEST(ValueHoldersTest, HoldersFreeWhatTheyHoldAtTheEndOfTheScope)
{
    HeldReleases = 0;
    {
        com::OwnedVariant value(VT_UNKNOWN);
        EXPECT_EQ(value.Value.punkVal, nullptr);
        value.Value.punkVal = NewHeldObject();
        com::OwnedVariantList list(2);
        list[0].vt = VT_UNKNOWN;
        list[0].punkVal = NewHeldObject();
        com::PutText(&list[1], "text");
        EXPECT_EQ(list.Count(), 2u);
        EXPECT_EQ(com::BstrToString(list.Values()[1].bstrVal), "text");
        const com::OwnedBstr name("name");
        EXPECT_EQ(SysStringLen(name.Get()), 4u);
    }
    EXPECT_EQ(HeldReleases, 2);
    EXPECT_EQ(com::TakeText(com::StringToBstr("handed out")), "handed out");
    EXPECT_EQ(com::TakeText(nullptr), "");
}

TEST(ValueHoldersTest, WritersClearTheVariantAndSetTheTypeOfTheValue)
{
    HeldReleases = 0;
    com::OwnedVariant value;
    value.Value.vt = VT_UNKNOWN;
    value.Value.punkVal = NewHeldObject();
    com::PutBool(&value.Value, true);
    EXPECT_EQ(HeldReleases, 1);
    EXPECT_EQ(value.Value.vt, VT_BOOL);
    EXPECT_EQ(value.Value.boolVal, VARIANT_TRUE);
    com::PutNumber(&value.Value, BYTE{3});
    EXPECT_EQ(value.Value.vt, VT_UI1);
    com::PutNumber(&value.Value, LONG{-4});
    EXPECT_EQ(value.Value.vt, VT_I4);
    EXPECT_EQ(value.Value.lVal, -4);
    com::PutNumber(&value.Value, ULONG{5});
    EXPECT_EQ(value.Value.vt, VT_UI4);
    com::PutText(&value.Value, "");
    EXPECT_EQ(value.Value.vt, VT_BSTR);
    EXPECT_NE(value.Value.bstrVal, nullptr); // an empty text is an empty BSTR, not a null one
}
