// The one enumerator template: positions shared by nobody but the snapshot, clones at their
// source's position, and a copy that fails taking back the whole call.
#include "com/ComEnumerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct IEnumNumbers : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, int* items, ULONG* fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumNumbers** ppEnum) = 0;
};
QEL_DECLARE_IID(IEnumNumbers, "{6A0C2B71-3E5D-4F08-9C4A-2D7B1E3F5A01}");

// Numbers handed out as themselves, except 13, whose copy "runs out of memory"; the copies taken
// back are noted.
std::vector<int> TakenBack;
struct NumberItems
{
    using Stored = int;
    using Item = int;
    static bool HandOut(const int& stored, int& item)
    {
        item = stored;
        return stored != 13;
    }
    static void TakeBack(int& item) { TakenBack.push_back(item); }
};
using NumberEnumerator = ComEnumerator<IEnumNumbers, NumberItems>;
} // namespace

TEST(ComEnumeratorTest, NextSkipResetAndCloneWalkOneSnapshot)
{
    ComPtr<IEnumNumbers> numbers;
    ASSERT_EQ(NumberEnumerator::Create({1, 2, 3, 4}, &numbers), S_OK);
    int items[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(numbers->Next(2, items, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(items[1], 2);
    EXPECT_EQ(numbers->Next(2, items, nullptr), E_POINTER); // more than one needs the count

    ComPtr<IEnumNumbers> clone;
    ASSERT_EQ(numbers->Clone(&clone), S_OK);
    EXPECT_EQ(numbers->Skip(5), S_FALSE); // only two were left
    EXPECT_EQ(numbers->Next(1, items, nullptr), S_FALSE);
    EXPECT_EQ(clone->Next(3, items, &fetched), S_FALSE); // the clone goes on from 3
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(items[0], 3);
    EXPECT_EQ(numbers->Reset(), S_OK);
    EXPECT_EQ(numbers->Next(1, items, nullptr), S_OK);
    EXPECT_EQ(items[0], 1);
    EXPECT_EQ(NumberEnumerator::Create({}, nullptr), E_POINTER);
}

TEST(ComEnumeratorTest, ACopyThatFailsTakesBackTheWholeCall)
{
    TakenBack.clear();
    ComPtr<IEnumNumbers> numbers;
    ASSERT_EQ(NumberEnumerator::Create({1, 2, 13, 4}, &numbers), S_OK);
    int items[4] = {};
    ULONG fetched = 9;
    EXPECT_EQ(numbers->Next(1, items, nullptr), S_OK);
    EXPECT_EQ(numbers->Next(3, items, &fetched), E_OUTOFMEMORY);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(TakenBack, std::vector<int>{2}); // the copy made before the failure
    // The position stayed: the next call starts at 2 again.
    EXPECT_EQ(numbers->Next(1, items, nullptr), S_OK);
    EXPECT_EQ(items[0], 2);
}
