/*
 * Checks an error record that keeps the last code and text and passes a new error on to a handler
 * as one formatted line. Reading the code uses the error up unless the record is armed. The last
 * test writes and reads one record from two threads.
 */
#include "core/CErrorInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

TEST(CErrorInfo, HandlerGetsTheErrorLine)
{
    CErrorInfo Info;
    Info.SetError(7, "no handler"); // only stored
    EXPECT_EQ(Info.Description(), "no handler");

    std::string Told;
    Info.SetHandler([&](const std::string& Text) { Told = Text; });
    Info.SetError(1204, "x");
    EXPECT_EQ(Told, "error: num 1204; descr - x");
}

TEST(CErrorInfo, ArmedProtocol)
{
    struct TCase
    {
        const char* Name;
        bool Armed;
        int Code;     // 0: no error set
        int Reads[3]; // GetCode results in order
    };
    const TCase Cases[] = {
        {"not armed: read once", false, 5, {5, 0, 0}},
        {"armed: kept", true, 5, {5, 5, 5}},
        {"armed without error", true, 0, {0, 0, 0}},
    };
    for (const TCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        CErrorInfo Info;
        Info.Arm(Case.Armed);
        // A row with code 0 skips SetError, so it reads a record that never held an error.
        if (Case.Code)
            Info.SetError(Case.Code, "failed");
        for (int Expected : Case.Reads)
            EXPECT_EQ(Info.GetCode(), Expected);
        if (!Case.Code)
        {
            EXPECT_FALSE(Info.Armed()); // reading 0 disarms
        }
    }

    CErrorInfo Info;
    Info.Arm(true);
    Info.SetError(5, "failed");
    EXPECT_EQ(Info.GetCode(), 5);
    // Disarming drops the kept error: the code reads 0 and the text is empty.
    Info.Arm(false);
    EXPECT_EQ(Info.GetCode(), 0);
    EXPECT_EQ(Info.Description(), "");
}

TEST(CErrorInfo, ErrorsFromAnotherThread)
{
    CErrorInfo Info;
    Info.Arm(true);
    // An error is there before the reader starts: reading "no error" would disarm the record.
    Info.SetError(1, std::string(3, 'b'));
    // The texts differ in length and letter, so a read that mixed two errors would match neither.
    std::thread Tuner([&] {
        for (int I = 1; I <= 1000; ++I)
            Info.SetError(I, I % 2 ? std::string(100, 'a') : std::string(3, 'b'));
    });
    for (int I = 0; I < 1000; ++I)
    {
        const std::string Text = Info.Description();
        EXPECT_TRUE(Text.empty() || Text == std::string(100, 'a') || Text == std::string(3, 'b'));
        (void)Info.GetCode();
    }
    Tuner.join();
    // The armed record still holds the thread's last error, I = 1000.
    EXPECT_EQ(Info.GetCode(), 1000);
}
