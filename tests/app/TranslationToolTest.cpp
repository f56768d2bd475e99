// The person's language end to end: the tool under a locale shows the sheet's captions from that
// language's string file, the system's buttons in that language and dates with that locale's
// names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestProfile.h"
#include "support/ToolTest.h"

namespace {

TEST_F(ToolTest, TheSheetSpeaksTheLocalesLanguage) {
    m_dir.Write("profile/drive_c/Docs/note.txt", "a note");
    const std::string note = m_dir.Path("profile/drive_c/Docs/note.txt");
    SetFileDate(note, 2007, 3, 5);  // a Monday
    struct Row {
        const char* locale;
        std::vector<std::string> shown;
    };
    const Row rows[] = {
        {"LANG=de_DE.UTF-8",
         {"sheet \"Dateieigenschaften\"\ntabs \"Informationen\" \"Dateiinhalt\"\n",
          "\"Dateiname:\"", "\"Schreibgeschützt\"", "\"Montag, März 05 2007\"",
          "2 Button \"Abbrechen\""}},
        {"LANG=de_DE.UTF-8 LC_ALL=fr_FR.UTF-8",
         {"sheet \"Propriétés du fichier\"", "\"Nom du fichier\u00a0:\"", "\"lundi, mars 05 2007\"",
          "2 Button \"Annuler\""}},
        {"LANGUAGE=ja LANG=ja_JP.UTF-8",
         {"sheet \"ファイルのプロパティ\"", "\"ファイル名:\"", "\"月曜日, 3月 05 2007\"",
          "2 Button \"キャンセル\""}},
        {"LANG=pt_BR.UTF-8 LC_TIME=C.UTF-8",
         {"sheet \"File Property\"", "\"File Name:\"", "\"Monday, March 05 2007\"",
          "2 Button \"Cancel\""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        const ToolRun run = Shell(std::string("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES ") +
                                  row.locale + " '" + Tool() + "' --profile '" + m_profile +
                                  "' file 'C:\\Docs\\note.txt'");
        ASSERT_EQ(run.status, 0) << run.out;
        for (const std::string& text : row.shown) {
            EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
        }
    }
}

}  // namespace
