// The property contract: pointer checks, ranges, the COM forms of bool, text and interfaces, and
// notifications that come once per change with the lock free.
#include "com/Property.h"

#include <gtest/gtest.h>

#include <mutex>

namespace
{
// An interface whose references are counted by hand.
struct Counted : public IUnknown
{
    ULONG References = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++References; }
    ULONG STDMETHODCALLTYPE Release() override { return --References; }
};
} // namespace

TEST(Property, OutChecksThePointerAndGivesTheComForms)
{
    EXPECT_EQ(com::Out(static_cast<LONG*>(nullptr), 5), E_POINTER);
    LONG number = 0;
    EXPECT_EQ(com::Out(&number, 5.9), S_OK);
    EXPECT_EQ(number, 5);
    VARIANT_BOOL flag = VARIANT_FALSE;
    EXPECT_EQ(com::Out(&flag, true), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    BSTR text = nullptr;
    EXPECT_EQ(com::Out(&text, std::string("Caf\xC3\xA9")), S_OK);
    EXPECT_EQ(com::BstrToString(text), "Caf\xC3\xA9");
    SysFreeString(text);
    // No text at all (a null string) comes out as a null string, not as a read of nothing.
    text = com::StringToBstr("left over");
    BSTR owned = text;
    EXPECT_EQ(com::Out(&text, static_cast<BSTR>(nullptr)), S_OK);
    EXPECT_EQ(text, nullptr);
    SysFreeString(owned);
    Counted object;
    {
        const ComPtr<IUnknown> held(&object);
        IUnknown* out = nullptr;
        EXPECT_EQ(com::Out(&out, held), S_OK);
        EXPECT_EQ(out, &object);
        EXPECT_EQ(object.References, 3u);
        out->Release();
    }
    EXPECT_EQ(object.References, 1u);
}

TEST(Property, RangeRefusesAndKeepsTheValueNotificationComesOncePerChangeUnlocked)
{
    std::mutex lock;
    com::Property<LONG> volume{100, 0, 100};
    int notified = 0;
    auto notify = [&] {
        EXPECT_TRUE(lock.try_lock()); // the lock is free again
        lock.unlock();
        ++notified;
    };
    struct Case
    {
        LONG Put;
        HRESULT Result;
        LONG After;
        int Notified;
    };
    const Case cases[] = {{50, S_OK, 50, 1},         {50, S_OK, 50, 1}, {101, E_INVALIDARG, 50, 1},
                          {-1, E_INVALIDARG, 50, 1}, {0, S_OK, 0, 2},   {100, S_OK, 100, 3}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(volume.Put(c.Put, lock, notify), c.Result) << c.Put;
        LONG read = -7;
        EXPECT_EQ(volume.Get(&read, lock), S_OK);
        EXPECT_EQ(read, c.After) << c.Put;
        EXPECT_EQ(notified, c.Notified) << c.Put;
    }
    EXPECT_EQ(volume.Get(nullptr, lock), E_POINTER);
    EXPECT_EQ(volume.Get(nullptr), E_POINTER);
    volume = 7; // from inside: no check, no notification
    EXPECT_EQ(static_cast<LONG>(volume), 7);
    EXPECT_EQ(notified, 3);

    enum Mode
    {
        Off,
        Low,
        High,
        Broken
    };
    com::Property<Mode> mode{Off, Off, High};
    EXPECT_EQ(mode.Put(Broken), E_INVALIDARG);
    EXPECT_EQ(mode.Put(High), S_OK);
    Mode read = Off;
    EXPECT_EQ(mode.Get(&read), S_OK);
    EXPECT_EQ(read, High);
}

TEST(Property, BoolTextAndInterfaceProperties)
{
    com::Property<bool> shown;
    EXPECT_EQ(shown.Put(5), S_OK); // any non-zero is true
    EXPECT_TRUE(shown.Value());
    VARIANT_BOOL flag = 0;
    EXPECT_EQ(shown.Get(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    // A bool property handed to Out goes out as VARIANT_TRUE too, not as 1.
    EXPECT_EQ(com::Out(&flag, shown), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);

    com::Property<std::string> name{"Unknown"};
    BSTR given = com::StringToBstr("Erste");
    EXPECT_EQ(name.Put(given), S_OK);
    SysFreeString(given); // the property keeps its own copy
    EXPECT_EQ(name.Value(), "Erste");
    BSTR read = nullptr;
    EXPECT_EQ(name.Get(&read), S_OK);
    EXPECT_EQ(com::BstrToString(read), "Erste");
    SysFreeString(read);
    EXPECT_EQ(name.Put(nullptr), S_OK); // a null BSTR is the empty text
    EXPECT_EQ(name.Value(), "");

    Counted object;
    {
        com::Property<ComPtr<IUnknown>> source;
        EXPECT_EQ(source.Put(&object), S_OK);
        EXPECT_EQ(object.References, 2u);
        IUnknown* out = nullptr;
        EXPECT_EQ(source.Get(&out), S_OK);
        EXPECT_EQ(out, &object);
        out->Release();
        EXPECT_EQ(source.Put(nullptr), S_OK);
        EXPECT_EQ(object.References, 1u);
        source.Put(&object);
    }
    EXPECT_EQ(object.References, 1u);
}
