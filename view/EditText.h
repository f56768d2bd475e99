// Texts of the model as the widgets show them, and caret positions between the two. An edit's
// model text keeps Windows line breaks ("\r\n", one step of the model's caret); a widget shows
// "\n". Captions mark their mnemonic letter with "&" ("&&" is a literal "&").
#pragma once

#include <QString>
#include <string>

namespace view {

QString ShownText(const std::wstring& modelText);
// A shown text (the system's clipboard's) as the model keeps it: every line break "\r\n".
std::wstring ModelText(const QString& shownText);
// A position in the model's text as a position in the shown text, and back; positions out of
// range are clamped to the text.
int ShownIndex(const std::wstring& modelText, int modelIndex);
int ModelIndex(const std::wstring& modelText, int shownIndex);
// The least change that turns `before` into `after`: `removed` characters at `at` give way to
// `inserted`. Where the texts leave the place open (a letter typed into a run of the same
// letter), the change starts at `latest` at the most: the caret or selection start before or
// after the edit, whichever is first.
struct TextChange {
    int at = 0;
    int removed = 0;
    QString inserted;
};
TextChange ChangeBetween(const QString& before, const QString& after, int latest);
// The caption without its "&" markers, as a label that draws no underline shows it.
QString WithoutMnemonic(const std::wstring& caption);

}  // namespace view
