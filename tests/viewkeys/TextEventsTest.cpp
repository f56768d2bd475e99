// What a screen reader hears while a person edits or turns the sheet's pages: the accessibility
// events the view sends for each key (recorded with Qt's update handler) are those of just the
// characters the key inserted or removed, the caret's move and the selection, the focus on the
// tab now current, and no control is renamed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ReaderListens.h"
#include "WidgetPresses.h"
#include "platform/afx/Clipboard.h"
#include "platform/afx/PropertySheet.h"
#include "qdprop/ControlIds.h"
#include "support/KeyDialog.h"
#include "support/TestProfile.h"
#include "view/DocumentTeller.h"
#include "view/EditText.h"
#include "view/WindowMirror.h"

namespace {

using namespace keydialog;
using namespace keypresses;

// What a recorder takes of its widget besides its text events.
enum class Hears { Text, TextAndFocus };

// Records, while it lives, the text events of one widget and of the parts inside it as words
// ("insert 5 "x"", "remove 4 "o"", "caret 6", "select 1,4"), with `Hears::TextAndFocus` its
// focus events too ("focus", or "focus 2" for its third child), and every name change of any
// object ("name"), joined by "; ".
class Recorder {
public:
    Recorder(const QObject* edit, std::string* heard, Hears hears)
        : m_edit(edit), m_heard(heard), m_focus(hears == Hears::TextAndFocus) {}
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

private:
    void Record(QAccessibleEvent* event) {
        const auto quoted = [](const QString& text) { return "\"" + text.toStdString() + "\""; };
        std::string word;
        switch (event->type()) {
            case QAccessible::NameChanged:
                word = "name";
                break;
            case QAccessible::TextInserted: {
                auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
                word = "insert " + std::to_string(e->changePosition()) + " " +
                       quoted(e->textInserted());
                break;
            }
            case QAccessible::TextRemoved: {
                auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
                word = "remove " + std::to_string(e->changePosition()) + " " +
                       quoted(e->textRemoved());
                break;
            }
            case QAccessible::TextUpdated: {
                auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
                word = "update " + std::to_string(e->changePosition()) + " " +
                       quoted(e->textRemoved()) + " " + quoted(e->textInserted());
                break;
            }
            case QAccessible::TextCaretMoved:
                word = "caret " + std::to_string(
                                      static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
                break;
            case QAccessible::TextSelectionChanged: {
                auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
                word = "select " + std::to_string(e->selectionStart()) + "," +
                       std::to_string(e->selectionEnd());
                break;
            }
            case QAccessible::Focus:
                if (!m_focus) {
                    break;
                }
                word = event->child() >= 0 ? "focus " + std::to_string(event->child()) : "focus";
                break;
            default:
                break;
        }
        if (!word.empty() && (word == "name" || IsWatched(event->object()))) {
            *m_heard += (m_heard->empty() ? "" : "; ") + word;
        }
    }
    bool IsWatched(const QObject* object) const {
        for (; object != nullptr; object = object->parent()) {
            if (object == m_edit) {
                return true;
            }
        }
        return false;
    }
    const QObject* m_edit;
    std::string* m_heard;
    bool m_focus;
    HeardEvents m_hearing{[this](QAccessibleEvent* event) { Record(event); }};
};

// Qt moves a widget's focus (and tells of it) only in the active window.
void ActivateTheWindow() {
    QWidget* window = QApplication::activeModalWidget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// What the presses on control `id` of the window `show` shows are heard as, once `before` has
// run on the window (up to the last press: not the window's end).
std::string Heard(int id, const std::vector<Press>& presses, const std::function<void()>& show,
                  const std::function<void(WindowOperator&)>& before, Hears hears = Hears::Text) {
    std::string heard;
    std::string pressed;
    std::unique_ptr<Recorder> recorder;
    PressOnWidgets(
        presses, show,
        [&](WindowOperator& op) {
            before(op);
            recorder = std::make_unique<Recorder>(
                view::WindowMirror::Instance().WidgetOf(op.Control(id)), &heard, hears);
        },
        [&](WindowOperator&) { pressed = heard; });
    return pressed;
}

TEST(TextEventsTest, EachKeyIsHeardAsJustWhatItChanged) {
    ListenAsAReader();
    const auto shift = [](Qt::Key key) { return K(key, Qt::ShiftModifier); };
    struct Case {
        const char* name;
        int edit;
        const wchar_t* text;
        int anchor, caret;
        const wchar_t* clipboard;
        std::vector<Press> presses;
        std::string heard;
    };
    const Case cases[] = {
        {"typing a letter inserts it", kName, L"hi yo", 5, 5, L"", {Typed("x")},
         "insert 5 \"x\"; caret 6"},
        {"Backspace removes the letter before the caret", kName, L"hi yo", 5, 5, L"",
         {K(Qt::Key_Backspace)}, "remove 4 \"o\"; caret 4"},
        {"Delete in the middle removes the letter after it", kName, L"abcd", 1, 1, L"",
         {K(Qt::Key_Delete)}, "remove 1 \"b\""},
        {"a letter typed into a run of it is inserted at the caret", kName, L"aaa", 1, 1, L"",
         {Typed("a")}, "insert 1 \"a\"; caret 2"},
        {"paste inserts the clipboard's text", kName, L"abcd", 2, 2, L"xy",
         {K(Qt::Key_V, Qt::ControlModifier)}, "insert 2 \"xy\"; caret 4"},
        {"paste over a selection removes it and inserts", kName, L"abcd", 1, 3, L"xy",
         {K(Qt::Key_V, Qt::ControlModifier)}, "remove 1 \"bc\"; insert 1 \"xy\"; select -1,-1"},
        {"Shift+End selects to the end", kName, L"abcd", 1, 1, L"", {shift(Qt::Key_End)},
         "select 1,4"},
        {"Home and End move the caret", kName, L"abcd", 2, 2, L"",
         {K(Qt::Key_Home), K(Qt::Key_End)}, "caret 0; caret 4"},
        // A selection that ends is told as an empty one.
        {"multi-line: typing and Backspace", kMemo, L"hi yo", 5, 5, L"",
         {Typed("x"), K(Qt::Key_Backspace), K(Qt::Key_Backspace)},
         "insert 5 \"x\"; caret 6; remove 5 \"x\"; caret 5; remove 4 \"o\"; caret 4"},
        {"multi-line: Enter inserts a line break", kMemo, L"ab", 1, 1, L"", {K(Qt::Key_Return)},
         "insert 1 \"\n\"; caret 2"},
        {"multi-line: Backspace after a line break removes it", kMemo, L"a\r\nb", 3, 3, L"",
         {K(Qt::Key_Backspace)}, "remove 1 \"\n\"; caret 1"},
        {"multi-line: paste over a selection replaces it", kMemo, L"abcd", 1, 3, L"xy",
         {K(Qt::Key_V, Qt::ControlModifier)}, "update 1 \"bc\" \"xy\"; caret 3; select 3,3"},
        {"multi-line: paste at the caret", kMemo, L"a\r\nb", 3, 3, L"xy",
         {K(Qt::Key_V, Qt::ControlModifier)}, "insert 2 \"xy\"; caret 4"},
        {"multi-line: Shift+End and Home", kMemo, L"ab\r\ncd", 0, 0, L"",
         {shift(Qt::Key_End), K(Qt::Key_Home)}, "select 0,2; caret 2; select 0,0; caret 0"},
        // Leaving an edit hides its selection on screen; the model keeps it, and so does the
        // reader's edit: nothing is unselected.
        {"Tab away from a selection", kName, L"abcd", 0, 4, L"", {K(Qt::Key_Tab)}, ""},
        {"multi-line: Tab away from a selection", kMemo, L"ab\r\ncd", 0, 6, L"", {K(Qt::Key_Tab)},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string heard = Heard(c.edit, c.presses, [] {
            Resources resources;
            CKeyDialog dialog;
            dialog.DoModal();
        }, [&c](WindowOperator& op) {
            Clipboard::Instance().SetText(c.clipboard);
            op.SetFocus(c.edit);
            op.Type(c.edit, c.text);
            op.SetSelection(c.edit, c.anchor, c.caret);
            ActivateTheWindow();
        });
        EXPECT_EQ(heard, c.heard);
    }
}

// On the library's sheet, whose names hang on labels and neighbours: typing and moving the
// caret in the memo renames nothing.
TEST(TextEventsTest, TypingOnTheSheetRenamesNothing) {
    using qdprop::ids::info::IDC_MEMO;
    ListenAsAReader();
    TestProfile profile;
    const std::string heard =
        Heard(IDC_MEMO, {Typed("ab"), K(Qt::Key_Left), K(Qt::Key_Backspace)}, ShowSampleSheet,
              [](WindowOperator& op) { op.SetFocus(IDC_MEMO); });
    EXPECT_EQ(heard, "insert 0 \"a\"; caret 1; insert 1 \"b\"; caret 2; caret 1; remove 0 \"a\"; "
                     "caret 0");
}

// Ctrl+Tab from a page's control gives the tabs the focus: a reader hears the tab now current
// take it; Ctrl+Tab on the tabs moves it to the next. The captions whose letters come and go
// with the pages (Cancel's moves) rename nothing.
TEST(TextEventsTest, TurningThePagesTellsTheCurrentTabAndRenamesNothing) {
    using qdprop::ids::info::IDC_TITLE;
    ListenAsAReader();
    TestProfile profile;
    const Press next = K(Qt::Key_Tab, Qt::ControlModifier);
    const std::string heard =
        Heard(AFX_IDC_TAB_CONTROL, {next, next, next, K(Qt::Key_Tab), next}, ShowSampleSheet,
              [](WindowOperator& op) {
                  for (const int page : {1, 2, 0}) {
                      op.ShowPage(page);  // every page made, so that each switch only shows one
                  }
                  op.SetFocus(IDC_TITLE);
                  ActivateTheWindow();
              },
              Hears::TextAndFocus);
    EXPECT_EQ(heard, "focus 1; focus 2; focus 0; focus 1");
}

// Setting a multi-line edit's text whole joins Qt's own telling to it again; the next change
// is still told once, with the characters that went.
TEST(TextEventsTest, AMultiLineEditTellsWhatWentAfterItsTextWasSetWhole) {
    ListenAsAReader();
    QPlainTextEdit edit;
    view::TellTextChangesOf(&edit);
    edit.setPlainText("ab\ncd");
    std::string heard;
    {
        Recorder recorder(&edit, &heard, Hears::Text);
        view::TellTextChangesOf(&edit);
        QTextCursor cursor(edit.document());
        cursor.setPosition(1);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    EXPECT_EQ(heard, "remove 1 \"b\nc\"");
}

// The least change between two texts, placed no later than the caret allows.
TEST(TextEventsTest, TheLeastChangeBetweenTwoTexts) {
    struct Case {
        const char* name;
        QString before, after;
        int latest;
        int at, removed;
        QString inserted;
    };
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString wink = QString::fromUcs4(U"\U0001F609");
    const Case cases[] = {
        {"a letter typed at the end", "ab", "abc", 2, 2, 0, "c"},
        {"a letter typed into a run of it, at the caret", "aaa", "aaaa", 1, 1, 0, "a"},
        {"a letter removed from a run of it, before the caret", "aaa", "aa", 2, 2, 1, ""},
        {"a selection replaced", "abcd", "axyd", 1, 1, 2, "xy"},
        {"everything replaced", "abc", "xyz", 0, 0, 3, "xyz"},
        {"nothing changed", "abc", "abc", 3, 3, 0, ""},
        {"a character beyond 16 bits changes whole", "a" + smile, "a" + wink, 3, 1, 2, wink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const view::TextChange change = view::ChangeBetween(c.before, c.after, c.latest);
        EXPECT_EQ(change.at, c.at);
        EXPECT_EQ(change.removed, c.removed);
        EXPECT_EQ(change.inserted.toStdString(), c.inserted.toStdString());
    }
}

}  // namespace
