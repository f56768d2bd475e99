// What a screen reader gets of every window the library shows, read through Qt's accessibility
// interfaces while the view shows the windows (offscreen): every control that takes the focus
// is focusable, and its set-focus action moves the model's focus, as a click does; a focus
// change Qt makes on its own is undone; each control is inside its group box or page, each
// page inside its tab; each field is linked to what names it; a message box's icon is read.
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>
#include <utility>

#include "app/qdprop/DocumentRecord.h"
#include "app/qdprop/FolderRecord.h"
#include "app/qdprop/PictureFacts.h"
#include "platform/afx/Accessibility.h"
#include "platform/afx/Navigation.h"
#include "platform/afx/PropertySheet.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/WindowClasses.h"
#include "platform/afx/WinApp.h"
#include "qdprop/ShowFileProp.h"
#include "qdprop/ShowFolderProp.h"
#include "support/TestProfile.h"
#include "view/EditText.h"
#include "view/ViewAgent.h"
#include "view/ViewApi.h"
#include "view/WindowMirror.h"
#include "view/ViewTestSupport.h"

using namespace viewtest;

namespace {

using view::WindowMirror;

HWND Top() { return CDesktop::Instance().Top(); }

QAccessibleInterface* InterfaceOf(HWND hwnd) {
    return QAccessible::queryAccessibleInterface(WindowMirror::Instance().WidgetOf(hwnd));
}

QString Describe(HWND hwnd) { return QString("control %1").arg(hwnd->id); }

// The shown controls of the window on top and of its shown page.
std::vector<HWND> ShownControls(HWND top) {
    std::vector<HWND> shown;
    const HWND page = ShownPage(top);
    for (HWND control : ControlOrder(top)) {
        if ((control->parent == top || control->parent == page) && IsWindowVisible(control)) {
            shown.push_back(control);
        }
    }
    return shown;
}

// Lets the view settle what the last step started.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// The control whose widget has Qt's keyboard focus.
HWND QtFocus() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? WindowMirror::Instance().WindowOf(focus) : nullptr;
}

// Each shown control is focusable exactly when it takes the model's focus; the set-focus
// action of each enabled one moves the model's focus there, and Qt's with it.
void CheckFocus(HWND top) {
    // Nothing took the focus when the window came up, nor when it became the active window.
    QWidget* window = WindowMirror::Instance().TopLevel(top);
    QCOMPARE(WindowMirror::Instance().WindowOf(window->focusWidget()), top->focus);
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QCOMPARE(QtFocus(), top->focus);
    for (HWND control : ShownControls(top)) {
        QAccessibleInterface* iface = InterfaceOf(control);
        QVERIFY2(iface != nullptr, qPrintable(Describe(control)));
        QVERIFY2(iface->state().focusable == TakesFocus(control),
                 qPrintable(Describe(control) + " focusable"));
        if (!TakesFocus(control) || !IsWindowEnabled(control)) {
            continue;
        }
        QAccessibleActionInterface* actions = iface->actionInterface();
        QVERIFY2(actions != nullptr &&
                     actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()),
                 qPrintable(Describe(control) + " has no set-focus action"));
        actions->doAction(QAccessibleActionInterface::setFocusAction());
        Settle();
        QVERIFY2(top->focus == control, qPrintable(Describe(control) + " did not take the focus"));
        QVERIFY2(QtFocus() == control, qPrintable(Describe(control) + " lacks Qt's focus"));
    }
}

// Each shown control is inside its group box when one frames it, else inside its page or
// window; the box names it (labelled-by) and lists it among its children.
void CheckParents(HWND top) {
    for (HWND control : ShownControls(top)) {
        QAccessibleInterface* iface = InterfaceOf(control);
        HWND group = GroupOf(control);
        HWND holder = group != nullptr ? group : control->parent;
        QAccessibleInterface* parent = iface->parent();
        QVERIFY2(parent != nullptr && parent == InterfaceOf(holder),
                 qPrintable(Describe(control) + " is not inside " + Describe(holder)));
        QVERIFY2(parent->indexOfChild(iface) >= 0, qPrintable(Describe(control)));
    }
}

// The sheet's tabs hold a page tab list with one tab per page, named as the tab; the shown
// page is the selected one and holds its controls, and it is no child of the sheet itself.
void CheckPages(HWND sheet) {
    QAccessibleInterface* tabs = InterfaceOf(TabsOf(sheet));
    QAccessibleInterface* list = nullptr;
    for (int i = 0; i < tabs->childCount(); ++i) {
        if (tabs->child(i)->role() == QAccessible::PageTabList) {
            list = tabs->child(i);
        }
    }
    QVERIFY(list != nullptr);
    const std::vector<std::wstring>& names = TabsOf(sheet)->items;
    QCOMPARE(list->childCount(), static_cast<int>(names.size()));
    HWND page = ShownPage(sheet);
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* tab = list->child(i);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), view::WithoutMnemonic(names[i]));
        QCOMPARE(tab->parent(), list);
        QCOMPARE(tab->state().selected, i == TabOfPage(page));
    }
    QAccessibleInterface* shown = InterfaceOf(page);
    QCOMPARE(list->child(TabOfPage(page)), shown);
    QCOMPARE(list->indexOfChild(shown), TabOfPage(page));
    QCOMPARE(InterfaceOf(sheet)->indexOfChild(shown), -1);
    // The next tab's set-focus action shows its page, with the focus on the tabs.
    const int next = (TabOfPage(page) + 1) % list->childCount();
    list->child(next)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    Settle();
    QCOMPARE(TabOfPage(ShownPage(sheet)), next);
    QCOMPARE(sheet->focus, TabsOf(sheet));
    view::Act([page](WindowOperator& op) { op.ShowPage(TabOfPage(page)); });
}

bool Relates(QAccessibleInterface* from, QAccessibleInterface* to, QAccessible::Relation relation) {
    for (const auto& [other, kind] : from->relations(relation)) {
        if (other == to) {
            return true;
        }
    }
    return false;
}

// Each shown field is linked to the window that names it (a label, a check box, a group box):
// the namer is its label-for, the field labelled-by it.
void CheckRelations(HWND top) {
    for (HWND control : ShownControls(top)) {
        HWND label = LabelOf(control);
        if (label == nullptr) {
            continue;
        }
        QAccessibleInterface* field = InterfaceOf(control);
        QAccessibleInterface* namer = InterfaceOf(label);
        QVERIFY2(Relates(namer, field, QAccessible::Labelled),
                 qPrintable(Describe(label) + " is not the label for " + Describe(control)));
        QVERIFY2(Relates(field, namer, QAccessible::Label),
                 qPrintable(Describe(control) + " is not labelled by " + Describe(label)));
    }
}

// Each shown edit is read-only to a reader exactly when it is in the model, and a single-line
// one reads the model's text.
void CheckEdits(HWND top) {
    for (HWND control : ShownControls(top)) {
        if (control->cls != WindowClass::Edit) {
            continue;
        }
        QAccessibleInterface* edit = InterfaceOf(control);
        const bool readOnly = (control->style & ES_READONLY) != 0;
        QVERIFY2(edit->state().readOnly == readOnly && edit->state().editable == !readOnly,
                 qPrintable(Describe(control) + " read-only"));
        QAccessibleTextInterface* text = edit->textInterface();
        QVERIFY2(text != nullptr, qPrintable(Describe(control) + " has no text"));
        if ((control->style & ES_MULTILINE) == 0) {
            QCOMPARE(text->text(0, text->characterCount()), QString::fromStdWString(control->text));
        }
    }
}

// A reader's changes to a single-line edit's text, caret and selection are made in the model,
// as a person's are, and read back as the edit shows them; where the reader finds a character
// drawn, the edit has that character.
void CheckReaderEdits(int id) {
    HWND control = WindowOperator(Top()).Control(id);
    QAccessibleInterface* iface = InterfaceOf(control);
    QAccessibleTextInterface* text = iface->textInterface();
    QAccessibleEditableTextInterface* editable = iface->editableTextInterface();
    QVERIFY(text != nullptr && editable != nullptr);
    struct Step {
        const char* what;
        std::function<void()> act;
        const wchar_t* text;
        int anchor, caret;
    };
    const Step steps[] = {
        {"the value set is typed", [&] { iface->setText(QAccessible::Value, "hello"); }, L"hello", 5, 5},
        {"text inserted at an offset", [&] { editable->insertText(1, "xy"); }, L"hxyello", 3, 3},
        {"a range replaced", [&] { editable->replaceText(0, 3, "J"); }, L"Jello", 1, 1},
        {"a range deleted", [&] { editable->deleteText(4, 5); }, L"Jell", 4, 4},
        {"a selection, the caret at its start", [&] { text->setSelection(0, 3, 1); }, L"Jell", 3, 1},
        {"the caret", [&] { text->setCursorPosition(2); }, L"Jell", 2, 2},
    };
    for (const Step& step : steps) {
        step.act();
        Settle();
        QVERIFY2(control->text == step.text && control->anchor == step.anchor && control->caret == step.caret,
                 step.what);
        QCOMPARE(text->text(0, text->characterCount()), QString::fromStdWString(step.text));
        QCOMPARE(text->cursorPosition(), step.caret);
        int start = 0;
        int end = 0;
        text->selection(0, &start, &end);
        QCOMPARE(text->selectionCount(), step.anchor != step.caret ? 1 : 0);
        const auto [low, high] = std::minmax(step.anchor, step.caret);
        QCOMPARE(std::pair(start, end), low != high ? std::pair(low, high) : std::pair(0, 0));
    }
    for (int i = 0; i < text->characterCount(); ++i) {
        const QRect drawn = text->characterRect(i);
        QVERIFY2(drawn.width() > 0 && drawn.height() > 0, qPrintable(QString("character %1").arg(i)));
        QCOMPARE(text->offsetAtPoint(QPoint(drawn.left() + drawn.width() / 4, drawn.center().y())), i);
    }
    iface->setText(QAccessible::Value, "");
    Settle();
    QVERIFY(control->text.empty());
}

// A message box reads its icon as an image named by what the icon means.
void CheckIcon(HWND box, const QString& meaning) {
    QAccessibleInterface* alert = InterfaceOf(box);
    QCOMPARE(alert->role(), QAccessible::AlertMessage);
    QStringList images;
    for (int i = 0; i < alert->childCount(); ++i) {
        if (alert->child(i)->role() == QAccessible::Graphic) {
            images << alert->child(i)->text(QAccessible::Name);
        }
    }
    QCOMPARE(images, meaning.isEmpty() ? QStringList() : QStringList{meaning});
}

// What a reader gets of the window on top: where each control is, and its focus.
void CheckWindow(HWND top) {
    if (IsKind(top, WindowKind::PropertySheet)) {
        CheckPages(top);
    }
    CheckParents(top);
    CheckRelations(top);
    CheckEdits(top);
    CheckFocus(top);
}

// Qt moving the focus on its own (as it does when the focused widget hides) is undone.
void CheckQtCannotMoveTheFocus(HWND top, int to) {
    HWND focus = top->focus;
    WindowMirror::Instance().WidgetOf(WindowOperator(top).Control(to))->setFocus(Qt::TabFocusReason);
    Settle();
    QCOMPARE(top->focus, focus);
    QCOMPARE(QtFocus(), focus);
}

// Counts the focus Qt gives a widget that does not hold the model's focus at that moment: a
// reader would hear each as a focus event on the wrong control.
class StrayFocus : public QObject {
public:
    StrayFocus() { qApp->installEventFilter(this); }
    ~StrayFocus() override { qApp->removeEventFilter(this); }
    QStringList strays;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            HWND hwnd = WindowMirror::Instance().WindowOf(watched);
            if (hwnd != nullptr && hwnd->parent != nullptr && TopLevelOf(hwnd)->focus != hwnd) {
                strays << Describe(hwnd);
            }
        }
        return false;
    }
};

// Pages come and go, the focus with them, and no other control hears of it on the way.
void CheckPagesKeepTheFocus() {
    StrayFocus watch;
    for (const int page : {1, 2, 0}) {
        view::Act([page](WindowOperator& op) {
            op.PressKey(Key::Tab);  // into the page, so that its hiding takes the focus along
            op.ShowPage(page);
        });
        Settle();
    }
    QCOMPARE(watch.strays, QStringList());
}

// A reader's action on a control (its interface's, or a child's) reaches the model as a
// person's would: `done` says whether it did.
struct ReaderAction {
    const char* what;
    int id;
    int child;  // -1: the control itself
    QString action;
    std::function<bool(HWND)> done;
};

void CheckActions(std::initializer_list<ReaderAction> cases) {
    for (const ReaderAction& c : cases) {
        QAccessibleInterface* iface = InterfaceOf(WindowOperator(Top()).Control(c.id));
        if (c.child >= 0) {
            iface = iface->child(c.child);
        }
        QVERIFY2(iface != nullptr && iface->actionInterface() != nullptr, c.what);
        QVERIFY2(iface->actionInterface()->actionNames().contains(c.action), c.what);
        iface->actionInterface()->doAction(c.action);
        Settle();
        QVERIFY2(c.done(WindowOperator(Top()).Control(c.id)), c.what);
    }
}

// Shows a picture's sheet or the folder dialog with the view, the person's scenes acting.
void Show(bool folder, Person& person) {
    TestProfile profile;
    std::string error;
    {
        ScopedAgent scoped(&view::ViewAgent::Instance());
        if (folder) {
            FolderPropRecord record;
            QVERIFY2(FillFolderRecord(L"C:\\Docs", record, &error), error.c_str());
            ShowFolderProp(&record);
        } else {
            FilePropRecord record;
            QVERIFY2(FillDocumentRecord(L"C:\\Docs\\sample.jpg", record, &error), error.c_str());
            FillPictureFacts(L"C:\\Docs\\sample.jpg", record);
            ShowFileProp(nullptr, &record, TRUE);
        }
    }
    QVERIFY(!person.TimedOut());
    QCOMPARE(person.ScenesLeft(), size_t{0});
}

// Runs the check on every page of the sheet on top.
template <typename Check>
void OnEveryPage(Check check) {
    for (int page = 0; page < 3; ++page) {
        view::Act([page](WindowOperator& op) { op.ShowPage(page); });
        check(Top());
    }
    view::Act([](WindowOperator& op) { op.ShowPage(0); });
}

}  // namespace

class AccessibleTreeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const char* why = nullptr;
        QVERIFY2(QDViewAgent(&why) != nullptr, why);
    }

    // The sheet's three pages and the glossary.
    void sheetAsAReaderGetsIt() {
        Person person;
        person
            .Then([](QWidget*) {
                OnEveryPage(CheckWindow);
                CheckQtCannotMoveTheFocus(Top(), 1031);
                CheckPagesKeepTheFocus();
                const QString toggle = QAccessibleActionInterface::toggleAction();
                const QString press = QAccessibleActionInterface::pressAction();
                CheckActions({
                    {"Toggle ticks the check box", 1030, -1, toggle, [](HWND c) { return c->check == BST_CHECKED; }},
                    {"and again unticks it", 1030, -1, toggle, [](HWND c) { return c->check == BST_UNCHECKED; }},
                });
                view::Act([](WindowOperator& op) { op.ShowPage(1); });
                CheckActions({
                    {"Press opens the combo's list", 1045, -1, press, [](HWND c) { return c->dropped; }},
                    {"and closes it", 1045, -1, press, [](HWND c) { return !c->dropped; }},
                });
                view::Act([](WindowOperator& op) { op.ShowPage(0); });
                ClickOn(1031);  // the glossary
                ClickOn(IDCANCEL);
            })
            .Then([](QWidget*) {
                CheckWindow(Top());
                CheckReaderEdits(1059);
                TypeInto(1059, "a");
                ClickOn(1056);
                TypeInto(1059, "a");
                ClickOn(1056);  // the name is there already: a warning
                CheckActions({{"Press on a row selects it", 1058, 0, QAccessibleActionInterface::pressAction(),
                               [](HWND c) { return c->curSel == 0; }}});
                ClickOn(IDCANCEL);
            })
            .Then([](QWidget*) {
                CheckWindow(Top());
                CheckIcon(Top(), "Warning");
                ClickOn(IDOK);
            });
        Show(false, person);
    }

    // The folder dialog, Inbox Settings, the folder chooser and a message box.
    void folderWindowsAsAReaderGetsThem() {
        Person person;
        person
            .Then([](QWidget*) {
                CheckWindow(Top());
                ClickOn(1054);
                ClickOn(1055);  // inbox settings
                ClickOn(IDCANCEL);
            })
            .Then([](QWidget*) {
                CheckWindow(Top());
                ClickOn(1058);
                ClickOn(1061);  // the folder chooser
                ClickOn(IDOK);  // no local folder: a message
                ClickOn(IDCANCEL);
            })
            .Then([](QWidget*) {
                CheckWindow(Top());
                ClickOn(IDCANCEL);
            })
            .Then([](QWidget*) {
                CheckWindow(Top());
                CheckIcon(Top(), "");  // a box of style 0 shows no icon
                ClickOn(IDOK);
            });
        Show(true, person);
    }
};

QTEST_MAIN(AccessibleTreeTest)
#include "AccessibleTreeTest.moc"
