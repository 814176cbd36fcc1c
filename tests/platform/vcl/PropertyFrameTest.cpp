// The property frame behind OleCreatePropertyFrame, driven as a user would: pages made by class id
// (an unknown id left out), a read-only field, a refused value that keeps OK and Apply from
// closing or writing, Apply offered by the page's change, OK writing and Cancel not.
#include "ControlTestSupport.h"

#include "com/Apartment.h"
#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ObjectMap.h"
#include "com/PropertyPages.h"
#include "com/TaskMemory.h"
#include "vcl/PropertyFrame.h"
#include "vcl/TApplication.h"
#include "vcl/TDialogButton.h"
#include "vcl/TEdit.h"
#include "vcl/TPageControl.h"
#include "vcl/TPropertyFrameForm.h"
#include "vcl/TScreen.h"
#include "win/Sound.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr CLSID CLSID_TestRatePage = com::MakeGuid("{6B1E2F0C-93A4-4D51-8E0B-7C2A55D10F31}");
constexpr CLSID CLSID_TestMissingPage = com::MakeGuid("{6B1E2F0C-93A4-4D51-8E0B-7C2A55D10F32}");

// What the test page saw (it is made by the frame, so it reports here).
struct TPageLog
{
    std::vector<std::string> Applied;
    int Pages = 0;
};
TPageLog PageLog;

// A page with an editable number ("Rate") and a read-only text ("Kind").
class TTestRatePage : public ComObjectRoot, public IPropertyPage
{
public:
    using Interfaces = InterfaceList<IPropertyPage>;

    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* pPageSite) override
    {
        FSite = pPageSite;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* pPageInfo) override
    {
        pPageInfo->cb = sizeof(PROPPAGEINFO);
        pPageInfo->pszTitle = static_cast<OLECHAR*>(CoTaskMemAlloc(5));
        std::memcpy(pPageInfo->pszTitle, "Rate", 5);
        pPageInfo->size = SIZE{280, 100};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG cObjects, IUnknown**) override
    {
        PageLog.Pages += cObjects > 0 ? 1 : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsPageDirty() override { return FDirty ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE Apply() override
    {
        PageLog.Applied.push_back(FRate);
        FDirty = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFieldCount(ULONG* pCount) override
    {
        *pCount = 2;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetField(ULONG iField, BSTR* pLabel, BSTR* pValue, BOOL* pEditable) override
    {
        *pLabel = SysAllocString(iField == 0 ? "Rate" : "Kind");
        *pValue = SysAllocString(iField == 0 ? FRate.c_str() : "test");
        if (pEditable)
            *pEditable = iField == 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetFieldValue(ULONG iField, LPCOLESTR pszValue) override
    {
        if (iField != 0)
            return E_ACCESSDENIED;
        const std::string Text = pszValue;
        if (Text.empty() || Text.find_first_not_of("0123456789") != std::string::npos)
            return E_INVALIDARG;
        FRate = Text;
        FDirty = true;
        FSite->OnStatusChange(PROPPAGESTATUS_DIRTY);
        return S_OK;
    }

private:
    ComPtr<IPropertyPageSite> FSite;
    std::string FRate = "10";
    bool FDirty = false;
};
QEL_OBJECT_ENTRY_AUTO(CLSID_TestRatePage, TTestRatePage);

class PropertyFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display::UseHeadless();
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        InstallPropertyFrame();
        PageLog = TPageLog();
        Owner = new TForm(nullptr);
        Owner->SetBounds(100, 50, 400, 300);
        Owner->Show();
    }
    void TearDown() override
    {
        Application->OnIdle = nullptr;
        delete Owner;
        control_tests::FormFixture::Pump();
        CoUninitialize();
    }

    // Opens the frame for one object with the test page and a page id nobody makes; Step runs on
    // the frame each time the application is idle until it returns true.
    HRESULT Open(const std::function<bool(TPropertyFrameForm*)>& Step)
    {
        Application->OnIdle = [&](TObject*, bool& Done) {
            Done = false;
            if (auto* Frame = dynamic_cast<TPropertyFrameForm*>(Screen->ActiveForm()); Frame && Frame->Visible())
                if (Step(Frame))
                    Application->OnIdle = nullptr;
        };
        IUnknown* Objects[] = {&Object};
        CLSID Pages[] = {CLSID_TestMissingPage, CLSID_TestRatePage};
        const HRESULT Result = OleCreatePropertyFrame(Owner->Handle(), 230, 30, nullptr, 1, Objects, 2, Pages, 0, 0,
                                                      nullptr);
        Application->OnIdle = nullptr;
        return Result;
    }

    // The object the pages are given: the test page does not look at it.
    struct TNoObject : IUnknown
    {
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override
        {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
    } Object;
    TForm* Owner = nullptr;
};
} // namespace

TEST_F(PropertyFrameTest, RefusedValuesStayAndOkWritesTheChangedPage)
{
    const unsigned BeepsBefore = WinUser::MessageBeepCount();
    int Step = 0;
    TPoint At, Expected(230, 30);
    Expected = Owner->ClientToScreen(Expected);
    const HRESULT Result = Open([&](TPropertyFrameForm* Frame) {
        switch (Step++)
        {
        case 0:
            At = TPoint(Frame->Left(), Frame->Top());
            EXPECT_EQ(Frame->PageControl()->PageCount(), 1);
            EXPECT_EQ(Frame->Caption(), "Properties");
            EXPECT_TRUE(Frame->FieldEdit("Kind")->ReadOnly());
            EXPECT_EQ(Frame->FieldEdit("Rate")->Text(), "10");
            EXPECT_FALSE(Frame->ApplyButton()->Enabled());
            Frame->FieldEdit("Rate")->SetText("2x");
            Frame->OkButton()->Click();
            return false;
        case 1:
            // The refused value kept the frame open and wrote nothing.
            EXPECT_EQ(WinUser::MessageBeepCount(), BeepsBefore + 1);
            EXPECT_TRUE(PageLog.Applied.empty());
            Frame->FieldEdit("Rate")->SetText("25");
            EXPECT_TRUE(Frame->ApplyButton()->Enabled());
            Frame->ApplyButton()->Click();
            EXPECT_FALSE(Frame->ApplyButton()->Enabled());
            Frame->FieldEdit("Rate")->SetText("30");
            Frame->OkButton()->Click();
            return true;
        }
        return true;
    });
    EXPECT_EQ(Result, S_OK);
    EXPECT_EQ(At.x, Expected.x);
    EXPECT_EQ(At.y, Expected.y);
    EXPECT_EQ(PageLog.Pages, 1);
    EXPECT_EQ(PageLog.Applied, (std::vector<std::string>{"25", "30"}));

    // Cancel writes nothing of what was typed since the last Apply.
    PageLog = TPageLog();
    EXPECT_EQ(Open([](TPropertyFrameForm* Frame) {
                  Frame->FieldEdit("Rate")->SetText("40");
                  Frame->CancelButton()->Click();
                  return true;
              }),
              S_OK);
    EXPECT_TRUE(PageLog.Applied.empty());
}

TEST_F(PropertyFrameTest, NoPageToMakeShowsNothing)
{
    IUnknown* Objects[] = {&Object};
    CLSID Pages[] = {CLSID_TestMissingPage};
    EXPECT_EQ(OleCreatePropertyFrame(Owner->Handle(), 230, 30, nullptr, 1, Objects, 1, Pages, 0, 0, nullptr),
              E_NOINTERFACE);
    EXPECT_EQ(OleCreatePropertyFrame(Owner->Handle(), 230, 30, nullptr, 1, Objects, 0, Pages, 0, 0, nullptr), S_OK);
}
