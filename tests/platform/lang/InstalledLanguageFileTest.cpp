/*
 * Checks the installed language file named by QEL_LANG_FILE in two ways. One test loads it through
 * TsiLanguageFile and compares chosen texts, in English and German, with a table. The other reads
 * the same file as raw lines and checks the shape of each row, using the loaded language count as
 * the limit for its columns.
 */
#include "lang/TsiLanguageFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace
{
// One expected row: the section and key to look up, and the text wanted in language 0 (English)
// and language 1 (German).
struct TExpectedText
{
    const char* Section;
    const char* Key;
    const char* English;
    const char* German;
};

// Texts of several windows, with line breaks, placeholders and trailing blanks that a slip in the
// file would lose; the same key in two windows keeps each window's own text.
const TExpectedText ExpectedTexts[] = {
    {"FormMessageDlg", "IDS_1", "OK", "OK"},
    {"FormMessageDlg", "IDS_36", "Confirmation", "Bestätigung"},
    {"FormMessageDlg.chbCheck", "Caption", "Don't show this message again", "Diese Meldung nicht mehr anzeigen"},
    {"frmSchedullerTaskList", "IDS_1",
     "You can't select this task.\nParameters for this task conflict with parameters of the '%1' task.",
     "Diese Aufgabe kann nicht ausgewählt werden.\nIhre Parameter überschneiden sich mit denen der Aufgabe '%1'."},
    {"FormAbout", "IDS_12", "About ", "Über "},
    {"AppDataModule", "sFormatError", "(not ready)", "(nicht bereit)"},
    {"AppDataModule.actRecord", "Hint", "Start record", "Aufnahme starten"},
    {"frmControl", "msgRecordFreeSpace", "Not enough free disk space. Record can't be started.",
     "Nicht genügend freier Speicherplatz. Die Aufnahme kann nicht gestartet werden."},
    {"frmScreen", "sProgressMsg1", "Select tuner\n%1\nStart tuner. Please wait...",
     "Tuner auswählen\n%1\nTuner wird gestartet. Bitte warten..."},
    {"frmSettings", "msgScanProgressStart", "Scan TV channels. Please wait...\n ",
     "Sendersuchlauf. Bitte warten...\n "},
    {"frmFavorites", "lstNoCnannels",
     "No channels.\nChose 'Add Channels' or\n'Settins' on the menu \nfor tune or add channels.",
     "Keine Sender.\nWählen Sie 'Sender hinzufügen' oder\n'Einstellungen' im Menü, \num Sender einzustellen oder "
     "hinzuzufügen."},
    {"frmFiles", "msgFileNameError",
     "A file name can not contain any of the following characters: '\\\\', '/', ':', '*', '?', '\"', '<', '>', '|'",
     "Ein Dateiname darf keines der folgenden Zeichen enthalten: '\\\\', '/', ':', '*', '?', '\"', '<', '>', '|'"},
    {"frmSnapshots", "sSnapCaption1", "File Name: ", "Dateiname: "},
    {"frmChannelProperties", "cTerrestrial", "Terrestrial", "Terrestrisch"},
    {"frmSettings.tabDeviceParameters", "Caption", "Device Parameters", "Geräteparameter"},
};
} // namespace

TEST(InstalledLanguageFile, WindowsFindTheirEnglishAndGermanTexts)
{
    TsiLanguageFile File;
    File.LoadFromFile(QEL_LANG_FILE);
    // The lookups below use 0 and 1 as language numbers, so the order matters as much as the
    // names; a mismatch ends the test here.
    ASSERT_EQ(File.Languages(), (std::vector<String>{"English", "Deutsch"}));
    for (const TExpectedText& E : ExpectedTexts)
    {
        // Declared inside the loop, so each entry starts with empty strings and cannot match on a
        // text left by the one before.
        String English, German;
        EXPECT_TRUE(File.Find(E.Section, E.Key, 0, English)) << E.Section << "/" << E.Key;
        EXPECT_EQ(English, E.English) << E.Section << "/" << E.Key;
        EXPECT_TRUE(File.Find(E.Section, E.Key, 1, German)) << E.Section << "/" << E.Key;
        EXPECT_EQ(German, E.German) << E.Section << "/" << E.Key;
    }
}

TEST(InstalledLanguageFile, EveryRowHasAnEnglishTextAndNoMoreColumnsThanLanguages)
{
    TsiLanguageFile File;
    File.LoadFromFile(QEL_LANG_FILE);
    ASSERT_GE(File.LanguageCount(), 2);
    std::ifstream In(QEL_LANG_FILE, std::ios::binary);
    ASSERT_TRUE(In) << QEL_LANG_FILE;
    String Line;
    int Rows = 0;
    // Number counts skipped lines too, so a failure message gives the real position in the file.
    for (int Number = 1; std::getline(In, Line); ++Number)
    {
        if (Line.empty() || Line[0] == ';' || Line[0] == '[')
            continue;
        // Only the first '=' separates key and value; later ones belong to the text. Without one
        // the test must stop, as npos + 1 wraps to 0 and the whole line would pass for a value.
        const size_t Eq = Line.find('=');
        ASSERT_NE(Eq, String::npos) << "line " << Number;
        ++Rows;
        // With two languages, "Close", a TAB and "Schliessen" hold one TAB, and 1 < 2 passes; a
        // second TAB would open a third column and fail.
        const String Value = Line.substr(Eq + 1);
        // A TAB that belongs to a text is written "\t"; a raw TAB starts the next language's column.
        EXPECT_LT(std::count(Value.begin(), Value.end(), '\t'), File.LanguageCount())
            << "line " << Number << ": " << Line;
        // A value without a TAB is checked whole, since find then returns npos. Later columns may
        // be empty, the first may not.
        EXPECT_NE(Value.substr(0, Value.find('\t')), "") << "line " << Number << ": " << Line;
    }
    // Keeps the test from passing on a file that has lost most of its rows, where the loop would
    // find little to check.
    EXPECT_GT(Rows, 300);
}
