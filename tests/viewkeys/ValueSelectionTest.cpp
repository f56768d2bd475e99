// Selections that are the model's beyond the edits: a value of File Content (the type, the
// dates, ...) is selected with the mouse on its label and copied with Ctrl+C to the desktop's
// clipboard, as a script selects and copies it through the window operator; and an edit's
// selection shows only while the edit has the focus, as the system's edits hide theirs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <string>

#include "platform/afx/Clipboard.h"
#include "platform/afx/Navigation.h"
#include "platform/afx/StepAgent.h"
#include "qdprop/ControlIds.h"
#include "support/TestProfile.h"
#include "WidgetPresses.h"
#include "view/WindowMirror.h"

namespace {

using namespace keypresses;
using qdprop::ids::content::IDC_TYPE;
using qdprop::ids::content::IDC_TYPE_LABEL;

QWidget* WidgetOf(WindowOperator& op, int id) {
    return view::WindowMirror::Instance().WidgetOf(op.Control(id));
}

TEST(ValueSelectionTest, AValueSelectedWithTheMouseIsCopiedByCtrlC) {
    ASSERT_NE(View(), nullptr);
    const auto ctrlC = K(Qt::Key_C, Qt::ControlModifier);
    struct Case {
        const char* name;
        std::function<void(QLabel*)> mouse;  // on the type's label
        std::vector<Press> presses;
        const char* copied;
    };
    const auto start = [](QLabel* label) { return QPoint(label->contentsRect().left() + 1, label->height() / 2); };
    const Case cases[] = {
        {"a double click selects the whole value",
         [](QLabel* label) { QTest::mouseDClick(label, Qt::LeftButton, {}, label->rect().center()); },
         {ctrlC}, "JPEG Image"},
        {"a drag selects a part of it",
         [&start](QLabel* label) {
             const QPoint to = start(label) + QPoint(label->fontMetrics().horizontalAdvance("JPEG"), 0);
             QTest::mousePress(label, Qt::LeftButton, {}, start(label));
             QMouseEvent move(QEvent::MouseMove, to, label->mapToGlobal(to), Qt::NoButton,
                              Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(label, &move);
             QTest::mouseRelease(label, Qt::LeftButton, {}, to);
         },
         {ctrlC}, "JPEG"},
        {"a click, then Ctrl+A",
         [](QLabel* label) { QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center()); },
         {K(Qt::Key_A, Qt::ControlModifier), ctrlC}, "JPEG Image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProfile profile;
        Clipboard::Instance().SetText(L"before");
        QString shown;
        PressOnWidgets(c.presses, ShowSampleSheet,
                       [&](WindowOperator& op) {
                           op.ShowPage(1);
                           c.mouse(static_cast<QLabel*>(WidgetOf(op, IDC_TYPE)));
                       },
                       [&](WindowOperator& op) {
                           shown = static_cast<QLabel*>(WidgetOf(op, IDC_TYPE))->selectedText();
                       });
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.copied);
        EXPECT_EQ(shown.toStdString(), c.copied) << "the label draws the model's selection";
    }
}

// A script has the same keys: the value takes the focus (a caption does not), Ctrl+A and
// Ctrl+C copy it; Alt with its caption's letter focuses a value with all of it selected.
TEST(ValueSelectionTest, AScriptSelectsAndCopiesAValue) {
    TestProfile profile;
    Clipboard::Instance().SetText(L"before");
    std::string refused;
    HWND selected = nullptr;
    std::wstring size;
    CStepAgent agent;
    agent.Then([](WindowOperator& op) { op.ShowPage(1); })
        .Then([&](WindowOperator& op) {
            try {
                op.SetFocus(IDC_TYPE_LABEL);
            } catch (const OperatorError& e) {
                refused = e.what();
            }
            op.SetFocus(IDC_TYPE);
            op.PressKey(Key::CtrlA);
            op.PressKey(Key::CtrlC);
            selected = op.Control(IDC_TYPE);
            EXPECT_EQ(selected->anchor, 0);
            EXPECT_EQ(selected->caret, 10);
            EXPECT_EQ(Clipboard::Instance().Text(), L"JPEG Image");
            op.PressMnemonic(AccessKeyOf(op.Control(qdprop::ids::content::IDC_SIZE_LABEL)));
            EXPECT_EQ(op.Focused(), op.Control(qdprop::ids::content::IDC_SIZE));
            op.PressKey(Key::CtrlC);
            size = op.Text(qdprop::ids::content::IDC_SIZE);
            op.Click(IDCANCEL);
        });
    ScopedAgent scoped(&agent);
    ShowSampleSheet();
    EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
    EXPECT_NE(refused, "") << "a caption takes no focus";
    EXPECT_EQ(Clipboard::Instance().Text(), size);
    EXPECT_NE(size, L"");
}

// The EXIF report keeps its selection in the model when the focus leaves it, and shows it
// again when the focus comes back. Hidden, it is only drawn as plain text: the widget keeps
// it, so that a reader reads the model's selection and hears nothing unselected.
TEST(ValueSelectionTest, AnEditsSelectionShowsOnlyWithTheFocus) {
    using qdprop::ids::exif::IDC_REPORT;
    ASSERT_NE(View(), nullptr);
    TestProfile profile;
    // After each key: whether the model has a selection in the report, and the widget draws one.
    std::vector<std::string> states;
    const auto state = [&states](WindowOperator& op) {
        HWND report = op.Control(IDC_REPORT);
        auto* edit = static_cast<QPlainTextEdit*>(WidgetOf(op, IDC_REPORT));
        EXPECT_EQ(edit->textCursor().hasSelection(), report->anchor != report->caret);
        const QPalette& palette = edit->palette();
        const bool shown = edit->textCursor().hasSelection() &&
                           palette.brush(QPalette::Highlight) != palette.brush(QPalette::Base);
        states.push_back(std::string(report->anchor != report->caret ? "selected" : "none") +
                         (shown ? " shown" : " hidden"));
    };
    PressOnWidgets({K(Qt::Key_Tab), K(Qt::Key_Backtab, Qt::ShiftModifier)}, ShowSampleSheet,
                   [&](WindowOperator& op) {
                       op.ShowPage(2);
                       op.SetFocus(IDC_REPORT);
                       op.SetSelection(IDC_REPORT, 0, 5);
                       state(op);
                   },
                   state);
    // Tab back into the report selects all of it, as the dialog does on every Tab into an edit.
    EXPECT_EQ(states,
              (std::vector<std::string>{"selected shown", "selected hidden", "selected shown"}));
}

}  // namespace
