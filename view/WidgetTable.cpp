#include "WidgetTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "AccessiblePages.h"
#include "DeviceFrame.h"
#include "EditSync.h"
#include "EditText.h"
#include "MessageIcon.h"
#include "FolderTreeWidget.h"
#include "HeldBackEvents.h"
#include "OwnerDrawWidget.h"
#include "ValueLabel.h"
#include "ViewRuntime.h"
#include "platform/afx/Navigation.h"
#include "platform/afx/WindowClasses.h"

namespace view {
namespace {

constexpr int kComboHeight = 22;      // the closed box; the model's height includes the list

const char* const kRouteProperty = "qdviewMouseRoute";

// Input the model takes whole (wheel turns only scroll, which is the view's).
bool NotAWheel(const MouseInput& input) { return input.kind != MouseInput::Kind::Wheel; }

bool Has(HWND hwnd, DWORD bits) { return (hwnd->style & bits) == bits; }
QString Text(HWND hwnd) { return QString::fromStdWString(hwnd->text); }
// A caption with the letter of its access key marked for the style to underline.
QString Caption(HWND hwnd) { return QString::fromStdWString(CaptionWithAccessKey(hwnd)); }
// Shows a button's or group box's caption through `set`. Its accessible name is the model's,
// which the mirror sets and Qt tells when it changes; Qt's own NameChanged for a new caption is
// held back, so that a letter moving as a page's captions come and go renames nothing.
template <typename Set>
void ShowCaption(QWidget* widget, Set set) {
    if (widget->accessibleName().isEmpty()) {
        set();  // named by its caption until the mirror names it
    } else {
        HoldingBack(widget, QAccessible::NameChanged, set);
    }
}

// A scroll area's border, when the window has one, on whole device pixels.
void Frame(QAbstractScrollArea* area, HWND hwnd, FrameLook look) {
    if (Has(hwnd, WS_BORDER)) {
        DrawFrameOnDevicePixels(area, look);
    } else {
        area->setFrameShape(QFrame::NoFrame);
    }
}

QStringList Items(HWND hwnd) {
    QStringList items;
    for (const std::wstring& item : hwnd->items) {
        items << QString::fromStdWString(item);
    }
    return items;
}

// The items a list or combo widget shows, to compare with the model's.
template <typename Widget, typename Text>
QStringList ShownItems(const Widget* widget, Text text) {
    QStringList items;
    for (int i = 0; i < widget->count(); ++i) {
        items << text(widget, i);
    }
    return items;
}

// A modal window's frame: the title bar's close button is Cancel, as the system's dialogs take
// it (Escape's rule: a message box with only OK answers OK). A message box shows its icon.
class TopLevelWidget : public QWidget {
public:
    TopLevelWidget(HWND hwnd, QWidget* parent, ActFunction act)
        : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
          m_hwnd(hwnd),
          m_act(act) {
        setFont(DialogFont());
        setAttribute(Qt::WA_DeleteOnClose, false);
        if (IsKind(hwnd, WindowKind::MessageBox)) {
            AddMessageIcon(hwnd, this);
        }
    }

protected:
    // The title bar's close asks the model, which hides the window once it ended; a close the
    // program asks for (the application quitting closes every window) ends it as Cancel and
    // closes, so that the quit goes on.
    void closeEvent(QCloseEvent* event) override {
        if (IsWindow(m_hwnd) && !m_hwnd->modalEnded) {
            m_act([](WindowOperator& op) { op.PressKey(Key::Escape); });
        }
        if (event->spontaneous()) {
            event->ignore();
        } else {
            event->accept();
        }
    }

private:
    HWND m_hwnd;
    ActFunction m_act;
};

// A check box whose tick is the model's: a click asks the model, which flips it and says so.
// As the system's check box it takes a click anywhere in its rectangle.
class ModelCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {}
    bool hitButton(const QPoint& at) const override { return rect().contains(at); }
};

void ClickOnPress(QAbstractButton* button, HWND hwnd, ActFunction act) {
    const int id = hwnd->id;
    QObject::connect(button, &QAbstractButton::clicked, [id, act] {
        act([id](WindowOperator& op) { op.Click(id); });
    });
}

// --- top-level windows and pages

bool TakesTopLevel(HWND hwnd) { return hwnd->parent == nullptr; }
QWidget* CreateTopLevel(HWND hwnd, QWidget* parent, ActFunction act) {
    return new TopLevelWidget(hwnd, parent, act);
}
void SyncTopLevel(HWND hwnd, QWidget* widget) { widget->setWindowTitle(Text(hwnd)); }

bool TakesPage(HWND hwnd) { return IsPage(hwnd); }
QWidget* CreatePlain(HWND, QWidget* parent, ActFunction) { return new QWidget(parent); }
void SyncNothing(HWND, QWidget*) {}

// --- the sheet's tabs over its page area: the pages are the sheet's own children on top

bool TakesTabs(HWND hwnd) { return IsKind(hwnd, WindowKind::Tabs); }
QWidget* CreateTabs(HWND, QWidget* parent, ActFunction) {
    auto* tabs = new QTabWidget(parent);
    tabs->setUsesScrollButtons(false);
    RouteMouse(tabs->tabBar());
    return tabs;
}
void SyncTabs(HWND hwnd, QWidget* widget) {
    auto* tabs = static_cast<QTabWidget*>(widget);
    const QSignalBlocker block(tabs);
    while (tabs->count() > static_cast<int>(hwnd->items.size())) {
        delete tabs->widget(tabs->count() - 1);
    }
    for (size_t i = 0; i < hwnd->items.size(); ++i) {
        const QString text = QString::fromStdWString(hwnd->items[i]);
        if (static_cast<int>(i) < tabs->count()) {
            tabs->setTabText(static_cast<int>(i), text);
        } else {
            tabs->addTab(new QWidget, text);
        }
    }
    if (hwnd->curSel >= 0 && hwnd->curSel < tabs->count()) {
        tabs->setCurrentIndex(hwnd->curSel);
    }
}
// A press on a tab shows its page; the wheel does not turn the pages behind the model's back.
bool MouseOnTabs(HWND, QWidget* part, const MouseInput& input, ActFunction act) {
    if (input.kind == MouseInput::Kind::Press || input.kind == MouseInput::Kind::DoubleClick) {
        if (const int tab = static_cast<QTabBar*>(part)->tabAt(input.at); tab >= 0) {
            act([tab](WindowOperator& op) { op.ShowPage(tab); });
        }
    }
    return true;
}

// --- buttons

bool TakesPushButton(HWND hwnd) {
    return ButtonTypeOf(hwnd) == ButtonType::Push || ButtonTypeOf(hwnd) == ButtonType::DefaultPush;
}
QWidget* CreatePushButton(HWND hwnd, QWidget* parent, ActFunction act) {
    auto* button = new QPushButton(parent);
    button->setAutoDefault(false);
    ClickOnPress(button, hwnd, act);
    return button;
}
void SyncPushButton(HWND hwnd, QWidget* widget) {
    auto* button = static_cast<QPushButton*>(widget);
    ShowCaption(button, [button, hwnd] { button->setText(Caption(hwnd)); });
    button->setDefault(ButtonTypeOf(hwnd) == ButtonType::DefaultPush);
}

bool TakesCheckBox(HWND hwnd) { return ButtonTypeOf(hwnd) == ButtonType::CheckBox; }
QWidget* CreateCheckBox(HWND hwnd, QWidget* parent, ActFunction act) {
    auto* box = new ModelCheckBox(parent);
    ClickOnPress(box, hwnd, act);
    return box;
}
void SyncCheckBox(HWND hwnd, QWidget* widget) {
    auto* box = static_cast<QCheckBox*>(widget);
    ShowCaption(box, [box, hwnd] { box->setText(Caption(hwnd)); });
    box->setChecked(hwnd->check == BST_CHECKED);
}

bool TakesGroupBox(HWND hwnd) { return ButtonTypeOf(hwnd) == ButtonType::GroupBox; }
QWidget* CreateGroupBox(HWND, QWidget* parent, ActFunction) {
    auto* group = new QGroupBox(parent);
    // The caption sits on the frame's top line, as the model's rectangle is the frame's.
    group->setStyleSheet("QGroupBox { margin-top: 6px; border: 1px solid palette(mid); "
                         "border-radius: 2px; }"
                         "QGroupBox::title { subcontrol-origin: margin; left: 8px; "
                         "padding: 0 2px; }");
    // A frame around the controls it holds, under any other it overlaps.
    group->lower();
    return group;
}
void SyncGroupBox(HWND hwnd, QWidget* widget) {
    auto* group = static_cast<QGroupBox*>(widget);
    ShowCaption(group, [group, hwnd] { group->setTitle(Caption(hwnd)); });
}

bool TakesOwnerDraw(HWND hwnd) { return ButtonTypeOf(hwnd) == ButtonType::OwnerDraw; }
QWidget* CreateOwnerDraw(HWND hwnd, QWidget* parent, ActFunction) {
    return new OwnerDrawWidget(hwnd, parent);
}
void SyncOwnerDraw(HWND, QWidget* widget) { widget->update(); }

// --- edits: a line edit and a plain text edit

// A press places the caret (and focuses the edit), a drag selects from where the press put the
// anchor, a double click selects the whole text.
bool MouseOnEdit(HWND hwnd, QWidget* part, const MouseInput& input, ActFunction act) {
    const int id = hwnd->id;
    int shown = 0;
    if (auto* line = qobject_cast<QLineEdit*>(part); line != nullptr) {
        shown = line->cursorPositionAt(input.at);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(part->parentWidget()); text != nullptr) {
        shown = text->cursorForPosition(input.at).position();
    } else if (auto* label = qobject_cast<QLabel*>(part); label != nullptr) {
        shown = LabelIndexAt(label, input.at);
    }
    const int caret = ModelIndex(hwnd->text, shown);
    const auto focus = [id](WindowOperator& op) {
        if (op.Focused() == nullptr || op.Focused()->id != id) {
            op.SetFocus(id);
        }
    };
    switch (input.kind) {
        case MouseInput::Kind::DoubleClick:
            act([id, focus](WindowOperator& op) {
                focus(op);
                op.SetSelection(id, 0, -1);
            });
            return true;
        case MouseInput::Kind::Press:
            act([id, caret, focus](WindowOperator& op) {
                focus(op);
                op.SetSelection(id, caret, caret);
            });
            return true;
        case MouseInput::Kind::Drag: {
            const int anchor = hwnd->anchor;
            act([id, anchor, caret](WindowOperator& op) { op.SetSelection(id, anchor, caret); });
            return true;
        }
        case MouseInput::Kind::Release:
        case MouseInput::Kind::OtherButton:
            return true;
        case MouseInput::Kind::Wheel:
            return false;
    }
    return true;
}

bool TakesMultiLineEdit(HWND hwnd) { return RowOf(hwnd).typable && Has(hwnd, ES_MULTILINE); }
QWidget* CreateMultiLineEdit(HWND hwnd, QWidget* parent, ActFunction) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->document()->setDocumentMargin(2);
    edit->setUndoRedoEnabled(false);  // the model edits; its keys undo nothing in the widget
    Frame(edit, hwnd, FrameLook::Edit);
    edit->setVerticalScrollBarPolicy(Has(hwnd, WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                           : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Has(hwnd, WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
    // Without a horizontal scroll style a multi-line edit wraps its lines at the border.
    const bool wraps = !Has(hwnd, WS_HSCROLL) && !Has(hwnd, ES_AUTOHSCROLL);
    edit->setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    RouteMouse(edit->viewport());
    return edit;
}
void SyncMultiLineEdit(HWND hwnd, QWidget* widget) {
    SyncPlainTextEdit(hwnd, static_cast<QPlainTextEdit*>(widget));
}

bool TakesEdit(HWND hwnd) { return RowOf(hwnd).typable; }
QWidget* CreateEdit(HWND hwnd, QWidget* parent, ActFunction) {
    auto* edit = new QLineEdit(parent);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setFrame(Has(hwnd, WS_BORDER));
    RouteMouse(edit);
    return edit;
}
void SyncEdit(HWND hwnd, QWidget* widget) { SyncLineEdit(hwnd, static_cast<QLineEdit*>(widget)); }

// --- statics

bool TakesStatic(HWND hwnd) { return RowOf(hwnd).isLabel; }
QWidget* CreateStatic(HWND hwnd, QWidget* parent, ActFunction) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    Qt::Alignment horizontal = Qt::AlignLeft;
    if ((hwnd->style & SS_TYPEMASK) == SS_CENTER) {
        horizontal = Qt::AlignHCenter;
    } else if ((hwnd->style & SS_TYPEMASK) == SS_RIGHT) {
        horizontal = Qt::AlignRight;
    }
    // A label centred on its height shows one line; the others wrap at word breaks.
    const bool oneLine = Has(hwnd, SS_CENTERIMAGE);
    label->setAlignment(horizontal | (oneLine ? Qt::AlignVCenter : Qt::AlignTop));
    label->setWordWrap(!oneLine);
    if (Has(hwnd, SS_SUNKEN)) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    // A value's selection is the model's, made with the mouse as in an edit; the label draws
    // it (and its own menu copies it).
    if (RowOf(hwnd).selectable != nullptr && RowOf(hwnd).selectable(hwnd)) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        RouteMouse(label);
    }
    return label;
}
void SyncStatic(HWND hwnd, QWidget* widget) {
    // A label marks its letter only where it has a buddy to take it (the mirror's); a label
    // with a buddy and no letter doubles its ampersands, which would otherwise mark one.
    auto* label = static_cast<QLabel*>(widget);
    const bool keyed = !Has(hwnd, SS_NOPREFIX) && AccessKeyOf(hwnd) != 0;
    QString text = Has(hwnd, SS_NOPREFIX) ? Text(hwnd)
                   : keyed                ? Caption(hwnd)
                                          : WithoutMnemonic(hwnd->text);
    if (!keyed && label->buddy() != nullptr) {
        text.replace('&', "&&");
    }
    if (label->text() != text) {
        label->setText(text);
    }
    if (IsMouseRouted(label)) {
        ShowValueSelection(hwnd, label);
    }
}

// --- lists

// A press on a row selects it; the wheel only scrolls.
template <typename Widget, typename Row>
bool MouseOnRows(HWND hwnd, QWidget* part, const MouseInput& input, ActFunction act, Row row) {
    if (input.kind == MouseInput::Kind::Press || input.kind == MouseInput::Kind::DoubleClick) {
        const int id = hwnd->id;
        if (const int index = row(static_cast<Widget*>(part->parentWidget()), input.at);
            index >= 0) {
            act([id, index](WindowOperator& op) { op.Select(id, index); });
        }
    }
    return NotAWheel(input);
}

bool TakesListBox(HWND hwnd) { return hwnd->cls == WindowClass::ListBox; }
QWidget* CreateListBox(HWND hwnd, QWidget* parent, ActFunction) {
    auto* list = new QListWidget(parent);
    Frame(list, hwnd, FrameLook::List);
    list->setVerticalScrollBarPolicy(Has(hwnd, WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOff);
    RouteMouse(list->viewport());
    return list;
}
void SyncListBox(HWND hwnd, QWidget* widget) {
    auto* list = static_cast<QListWidget*>(widget);
    const QSignalBlocker block(list);
    const QStringList items = Items(hwnd);
    if (ShownItems(list, [](const QListWidget* l, int i) { return l->item(i)->text(); }) != items) {
        list->clear();
        list->addItems(items);
    }
    if (hwnd->curSel >= 0 && hwnd->curSel < list->count()) {
        list->setCurrentRow(hwnd->curSel);
    } else {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}
// A double click on a row is the list's own: its window decides what it means.
bool MouseOnList(HWND hwnd, QWidget* part, const MouseInput& input, ActFunction act) {
    if (input.kind == MouseInput::Kind::DoubleClick) {
        const int id = hwnd->id;
        if (const int index = static_cast<QListWidget*>(part->parentWidget())->indexAt(input.at).row();
            index >= 0) {
            act([id, index](WindowOperator& op) { op.DoubleClickItem(id, index); });
        }
        return true;
    }
    return MouseOnRows<QListWidget>(hwnd, part, input, act, [](QListWidget* list, QPoint at) {
        return list->indexAt(at).row();
    });
}

// A combo box whose list opens and closes with the model's: when Qt's list closes without a
// choice (Escape in it, a click elsewhere), the model's list closes as Escape closes it.
class ModelComboBox : public QComboBox {
public:
    ModelComboBox(HWND hwnd, QWidget* parent, ActFunction act)
        : QComboBox(parent), m_hwnd(hwnd), m_act(act) {}

    void hidePopup() override {
        QComboBox::hidePopup();
        if (IsWindow(m_hwnd) && m_hwnd->dropped) {
            m_act([](WindowOperator& op) { op.PressKey(Key::Escape); });
        }
    }

private:
    HWND m_hwnd;
    ActFunction m_act;
};

bool TakesComboBox(HWND hwnd) { return hwnd->cls == WindowClass::ComboBox; }
QWidget* CreateComboBox(HWND hwnd, QWidget* parent, ActFunction act) {
    auto* combo = new ModelComboBox(hwnd, parent, act);
    RouteMouse(combo);
    const int id = hwnd->id;
    // The list picks an item: the model decides, the combo shows what it decided.
    QObject::connect(combo, &QComboBox::activated, [combo, hwnd, id, act](int index) {
        {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(IsWindow(hwnd) ? hwnd->curSel : -1);
        }
        act([id, index](WindowOperator& op) { op.Select(id, index); });
    });
    return combo;
}
QRect ComboGeometry(HWND hwnd) {
    QRect r = ModelRect(hwnd);
    r.setHeight(std::min(r.height(), kComboHeight));
    return r;
}
void SyncComboBox(HWND hwnd, QWidget* widget) {
    auto* combo = static_cast<QComboBox*>(widget);
    {
        const QSignalBlocker block(combo);
        const QStringList items = Items(hwnd);
        if (ShownItems(combo, [](const QComboBox* c, int i) { return c->itemText(i); }) != items) {
            combo->clear();
            combo->addItems(items);
        }
        combo->setCurrentIndex(hwnd->curSel >= 0 && hwnd->curSel < combo->count() ? hwnd->curSel
                                                                                  : -1);
    }
    const bool open = combo->view() != nullptr && combo->view()->isVisible();
    if (hwnd->dropped && !open && combo->isVisible()) {
        combo->showPopup();
    } else if (!hwnd->dropped && open) {
        combo->hidePopup();
    }
}
// Clicks open Qt's own list; the wheel would turn the choice behind the model's back.
bool MouseOnPopupControl(HWND, QWidget*, const MouseInput& input, ActFunction) {
    return input.kind == MouseInput::Kind::Wheel;
}

// --- the date-time picker: a date edit with a calendar

bool TakesDate(HWND hwnd) { return RowOf(hwnd).takesDate; }
QDate DateOf(const SYSTEMTIME& t) { return QDate(t.wYear, t.wMonth, t.wDay); }
QWidget* CreateDate(HWND hwnd, QWidget* parent, ActFunction act) {
    auto* date = new QDateEdit(parent);
    date->setCalendarPopup(true);
    date->setDisplayFormat("M/d/yyyy");
    RouteMouse(date);
    const int id = hwnd->id;
    QObject::connect(date, &QDateEdit::dateChanged, [date, hwnd, id, act](const QDate& chosen) {
        {
            const QSignalBlocker block(date);
            if (IsWindow(hwnd)) {
                date->setDate(DateOf(hwnd->time));
            }
        }
        SYSTEMTIME t{};
        t.wYear = static_cast<WORD>(chosen.year());
        t.wMonth = static_cast<WORD>(chosen.month());
        t.wDay = static_cast<WORD>(chosen.day());
        t.wDayOfWeek = static_cast<WORD>(chosen.dayOfWeek() % 7);
        act([id, t](WindowOperator& op) { op.SetDate(id, t); });
    });
    return date;
}
void SyncDate(HWND hwnd, QWidget* widget) {
    auto* date = static_cast<QDateEdit*>(widget);
    const QSignalBlocker block(date);
    const QDate d = DateOf(hwnd->time);
    if (d.isValid()) {
        date->setDate(d);
    }
}

const WidgetKind kKinds[] = {
    {"window", TakesTopLevel, CreateTopLevel, SyncTopLevel},
    {"page", TakesPage, CreatePlain, SyncNothing},
    {"tabs", TakesTabs, CreateTabs, SyncTabs, nullptr, MouseOnTabs, FocusTabs},
    {"push button", TakesPushButton, CreatePushButton, SyncPushButton},
    {"check box", TakesCheckBox, CreateCheckBox, SyncCheckBox},
    {"group box", TakesGroupBox, CreateGroupBox, SyncGroupBox},
    {"owner-drawn button", TakesOwnerDraw, CreateOwnerDraw, SyncOwnerDraw},
    {"tree label editor", TakesTreeLabelEditor, CreateEdit, SyncEdit, TreeLabelEditorGeometry,
     MouseOnEdit},
    {"multi-line edit", TakesMultiLineEdit, CreateMultiLineEdit, SyncMultiLineEdit, nullptr,
     MouseOnEdit},
    {"edit", TakesEdit, CreateEdit, SyncEdit, nullptr, MouseOnEdit},
    {"static", TakesStatic, CreateStatic, SyncStatic, nullptr, MouseOnEdit},
    {"tree", TakesTree, CreateTree, SyncTree, nullptr, MouseOnTree},
    {"list box", TakesListBox, CreateListBox, SyncListBox, nullptr, MouseOnList},
    {"combo box", TakesComboBox, CreateComboBox, SyncComboBox, ComboGeometry, MouseOnPopupControl},
    {"date-time picker", TakesDate, CreateDate, SyncDate, nullptr, MouseOnPopupControl},
};
// Anything else (a host frame): an empty widget.
const WidgetKind kOther = {"other", nullptr, CreatePlain, SyncNothing};

}  // namespace

void RouteMouse(QWidget* part) { part->setProperty(kRouteProperty, true); }

const WidgetKind& KindOf(HWND hwnd) {
    for (const WidgetKind& kind : kKinds) {
        if (kind.takes(hwnd)) {
            return kind;
        }
    }
    return kOther;
}

QRect ModelRect(HWND hwnd) {
    const RECT& r = hwnd->rect;
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool IsMouseRouted(const QObject* part) { return part->property(kRouteProperty).isValid(); }

}  // namespace view
