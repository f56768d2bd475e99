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
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "EditText.h"
#include "OwnerDrawWidget.h"
#include "ViewInput.h"
#include "ViewRuntime.h"

namespace view {
namespace {

constexpr int kComboHeight = 22;      // the closed box; the model's height includes the list

DWORD ButtonType(HWND hwnd) { return hwnd->style & BS_TYPEMASK; }
bool Has(HWND hwnd, DWORD bits) { return (hwnd->style & bits) == bits; }
QString Text(HWND hwnd) { return QString::fromStdWString(hwnd->text); }

// A read-only edit shows the dialog's face behind its text, as the system's does.
void ShowReadOnly(QWidget* edit, bool readOnly) {
    QPalette palette = edit->palette();
    palette.setBrush(QPalette::Base, readOnly ? edit->parentWidget()->palette().window()
                                              : QApplication::palette(edit).base());
    edit->setPalette(palette);
}

QStringList Items(HWND hwnd) {
    QStringList items;
    for (const std::wstring& item : hwnd->items) {
        items << QString::fromStdWString(item);
    }
    return items;
}

// A modal window's frame: the title bar's close button is Cancel, as the system's dialogs take
// it (Escape's rule: a message box with only OK answers OK). A message box draws its icon.
class TopLevelWidget : public QWidget {
public:
    TopLevelWidget(HWND hwnd, QWidget* parent)
        : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
          m_hwnd(hwnd) {
        setFont(DialogFont());
        setAttribute(Qt::WA_DeleteOnClose, false);
    }

protected:
    // The title bar's close asks the model, which hides the window once it ended; a close the
    // program asks for (the application quitting closes every window) ends it as Cancel and
    // closes, so that the quit goes on.
    void closeEvent(QCloseEvent* event) override {
        if (IsWindow(m_hwnd) && !m_hwnd->modalEnded) {
            Act([](WindowOperator& op) { op.PressKey(Key::Escape); });
        }
        if (event->spontaneous()) {
            event->ignore();
        } else {
            event->accept();
        }
    }
    void paintEvent(QPaintEvent*) override {
        if (!IsWindow(m_hwnd) || m_hwnd->cls != WindowClass::MessageBox) {
            return;
        }
        QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
        switch (m_hwnd->style & MB_ICONMASK) {
            case MB_ICONHAND:
                icon = QStyle::SP_MessageBoxCritical;
                break;
            case MB_ICONQUESTION:
                icon = QStyle::SP_MessageBoxQuestion;
                break;
            case MB_ICONEXCLAMATION:
                icon = QStyle::SP_MessageBoxWarning;
                break;
            case MB_ICONINFORMATION:
                icon = QStyle::SP_MessageBoxInformation;
                break;
            default:
                return;
        }
        QPainter painter(this);
        style()->standardIcon(icon, nullptr, this).paint(&painter, QRect(12, 12, 32, 32));
    }

private:
    HWND m_hwnd;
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

void ClickOnPress(QAbstractButton* button, HWND hwnd) {
    const int id = hwnd->id;
    QObject::connect(button, &QAbstractButton::clicked, [id] {
        Act([id](WindowOperator& op) { op.Click(id); });
    });
}

// --- top-level windows and pages

bool TakesTopLevel(HWND hwnd) { return hwnd->parent == nullptr; }
QWidget* CreateTopLevel(HWND hwnd, QWidget* parent) { return new TopLevelWidget(hwnd, parent); }
void SyncTopLevel(HWND hwnd, QWidget* widget) { widget->setWindowTitle(Text(hwnd)); }

bool TakesPage(HWND hwnd) { return hwnd->cls == WindowClass::Dialog; }
QWidget* CreatePlain(HWND, QWidget* parent) { return new QWidget(parent); }
void SyncNothing(HWND, QWidget*) {}

// --- the sheet's tabs over its page area: the pages are the sheet's own children on top

bool TakesTabs(HWND hwnd) { return hwnd->cls == WindowClass::TabControl; }
QWidget* CreateTabs(HWND, QWidget* parent) {
    auto* tabs = new QTabWidget(parent);
    tabs->setUsesScrollButtons(false);
    RouteMouse(tabs->tabBar(), MouseRoute::Tabs);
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

// --- buttons

bool TakesPushButton(HWND hwnd) {
    return hwnd->cls == WindowClass::Button &&
           (ButtonType(hwnd) == BS_PUSHBUTTON || ButtonType(hwnd) == BS_DEFPUSHBUTTON);
}
QWidget* CreatePushButton(HWND hwnd, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setAutoDefault(false);
    ClickOnPress(button, hwnd);
    return button;
}
void SyncPushButton(HWND hwnd, QWidget* widget) {
    auto* button = static_cast<QPushButton*>(widget);
    button->setText(Text(hwnd));
    button->setDefault(ButtonType(hwnd) == BS_DEFPUSHBUTTON);
}

bool TakesCheckBox(HWND hwnd) {
    return hwnd->cls == WindowClass::Button && ButtonType(hwnd) == BS_AUTOCHECKBOX;
}
QWidget* CreateCheckBox(HWND hwnd, QWidget* parent) {
    auto* box = new ModelCheckBox(parent);
    ClickOnPress(box, hwnd);
    return box;
}
void SyncCheckBox(HWND hwnd, QWidget* widget) {
    auto* box = static_cast<QCheckBox*>(widget);
    box->setText(Text(hwnd));
    box->setChecked(hwnd->check == BST_CHECKED);
}

bool TakesGroupBox(HWND hwnd) {
    return hwnd->cls == WindowClass::Button && ButtonType(hwnd) == BS_GROUPBOX;
}
QWidget* CreateGroupBox(HWND, QWidget* parent) {
    auto* group = new QGroupBox(parent);
    // The caption sits on the frame's top line, as the model's rectangle is the frame's.
    group->setStyleSheet("QGroupBox { margin-top: 6px; border: 1px solid palette(mid); "
                         "border-radius: 2px; }"
                         "QGroupBox::title { subcontrol-origin: margin; left: 8px; "
                         "padding: 0 2px; }");
    // A frame around other controls: never in their way.
    group->setAttribute(Qt::WA_TransparentForMouseEvents);
    group->lower();
    return group;
}
void SyncGroupBox(HWND hwnd, QWidget* widget) {
    static_cast<QGroupBox*>(widget)->setTitle(WithoutMnemonic(hwnd->text));
}

bool TakesOwnerDraw(HWND hwnd) {
    return hwnd->cls == WindowClass::Button && ButtonType(hwnd) == BS_OWNERDRAW;
}
QWidget* CreateOwnerDraw(HWND hwnd, QWidget* parent) { return new OwnerDrawWidget(hwnd, parent); }
void SyncOwnerDraw(HWND, QWidget* widget) { widget->update(); }

// --- edits

bool TakesMultiLineEdit(HWND hwnd) {
    return hwnd->cls == WindowClass::Edit && Has(hwnd, ES_MULTILINE);
}
QWidget* CreateMultiLineEdit(HWND hwnd, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->document()->setDocumentMargin(2);
    edit->setFrameShape(Has(hwnd, WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    edit->setVerticalScrollBarPolicy(Has(hwnd, WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                           : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Has(hwnd, WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
    // Without a horizontal scroll style a multi-line edit wraps its lines at the border.
    const bool wraps = !Has(hwnd, WS_HSCROLL) && !Has(hwnd, ES_AUTOHSCROLL);
    edit->setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    RouteMouse(edit->viewport(), MouseRoute::TextEdit);
    return edit;
}
void SyncMultiLineEdit(HWND hwnd, QWidget* widget) {
    auto* edit = static_cast<QPlainTextEdit*>(widget);
    const QString text = ShownText(hwnd->text);
    if (edit->toPlainText() != text) {
        edit->setPlainText(text);
    }
    edit->setReadOnly(Has(hwnd, ES_READONLY));
    ShowReadOnly(edit, Has(hwnd, ES_READONLY));
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(ShownIndex(hwnd->text, hwnd->anchor));
    cursor.setPosition(ShownIndex(hwnd->text, hwnd->caret), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

bool TakesEdit(HWND hwnd) { return hwnd->cls == WindowClass::Edit; }
QWidget* CreateEdit(HWND hwnd, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setFrame(Has(hwnd, WS_BORDER));
    RouteMouse(edit, MouseRoute::LineEdit);
    return edit;
}
void SyncEdit(HWND hwnd, QWidget* widget) {
    auto* edit = static_cast<QLineEdit*>(widget);
    const QString text = ShownText(hwnd->text);
    if (edit->text() != text) {
        edit->setText(text);
    }
    edit->setReadOnly(Has(hwnd, ES_READONLY));
    ShowReadOnly(edit, Has(hwnd, ES_READONLY));
    const int start = ShownIndex(hwnd->text, hwnd->anchor);
    const int end = ShownIndex(hwnd->text, hwnd->caret);
    if (start == end) {
        edit->setCursorPosition(end);
    } else {
        edit->setSelection(start, end - start);
    }
}

// --- statics

bool TakesStatic(HWND hwnd) { return hwnd->cls == WindowClass::Static; }
QWidget* CreateStatic(HWND hwnd, QWidget* parent) {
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
    return label;
}
void SyncStatic(HWND hwnd, QWidget* widget) {
    static_cast<QLabel*>(widget)->setText(Has(hwnd, SS_NOPREFIX) ? Text(hwnd)
                                                                 : WithoutMnemonic(hwnd->text));
}

// --- lists

// The folder chooser's list is a tree: "Computer", the folders down to the selection, each
// inside the one before, and the selection's subfolders inside it.
bool TakesFolderTree(HWND hwnd) {
    return hwnd->cls == WindowClass::FolderTree;
}
QWidget* CreateFolderTree(HWND, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setIndentation(14);
    RouteMouse(tree->viewport(), MouseRoute::Tree);
    return tree;
}
QString FolderName(const std::wstring& path) {
    if (path.size() <= 3) {
        return QString::fromStdWString(path);
    }
    return QString::fromStdWString(path.substr(path.find_last_of(L'\\') + 1));
}
void SyncFolderTree(HWND hwnd, QWidget* widget) {
    auto* tree = static_cast<QTreeWidget*>(widget);
    const QSignalBlocker block(tree);
    tree->clear();
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* selected = nullptr;
    std::vector<QTreeWidgetItem*> chain;
    const int sel = std::max(hwnd->curSel, 0);
    for (size_t i = 0; i < hwnd->items.size(); ++i) {
        const int index = static_cast<int>(i);
        const QString text = index == 0 ? QString::fromStdWString(hwnd->items[i])
                                        : FolderName(hwnd->items[i]);
        auto* item = parent == nullptr ? new QTreeWidgetItem(tree, {text})
                                       : new QTreeWidgetItem(parent, {text});
        item->setData(0, Qt::UserRole, index);
        if (index <= sel) {
            parent = item;
            selected = item;
            chain.push_back(item);
        } else {
            // A subfolder opens when it is picked: it may hold folders of its own.
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    }
    for (QTreeWidgetItem* item : chain) {
        item->setExpanded(true);
    }
    if (selected != nullptr && hwnd->curSel >= 0) {
        tree->setCurrentItem(selected);
        tree->scrollToItem(selected);
    }
}

bool TakesListBox(HWND hwnd) { return hwnd->cls == WindowClass::ListBox; }
QWidget* CreateListBox(HWND hwnd, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setFrameShape(Has(hwnd, WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    list->setVerticalScrollBarPolicy(Has(hwnd, WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOff);
    RouteMouse(list->viewport(), MouseRoute::List);
    return list;
}
void SyncListBox(HWND hwnd, QWidget* widget) {
    auto* list = static_cast<QListWidget*>(widget);
    const QSignalBlocker block(list);
    const QStringList items = Items(hwnd);
    bool same = list->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i) {
        same = list->item(i)->text() == items[i];
    }
    if (!same) {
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

bool TakesComboBox(HWND hwnd) { return hwnd->cls == WindowClass::ComboBox; }
QWidget* CreateComboBox(HWND hwnd, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    RouteMouse(combo, MouseRoute::Swallow);  // no wheel turning behind the model's back
    const int id = hwnd->id;
    // The list picks an item: the model decides, the combo shows what it decided.
    QObject::connect(combo, &QComboBox::activated, [combo, hwnd, id](int index) {
        {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(IsWindow(hwnd) ? hwnd->curSel : -1);
        }
        Act([id, index](WindowOperator& op) { op.Select(id, index); });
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
    const QSignalBlocker block(combo);
    const QStringList items = Items(hwnd);
    bool same = combo->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i) {
        same = combo->itemText(i) == items[i];
    }
    if (!same) {
        combo->clear();
        combo->addItems(items);
    }
    combo->setCurrentIndex(hwnd->curSel >= 0 && hwnd->curSel < combo->count() ? hwnd->curSel : -1);
}

// --- the date-time picker: a date edit with a calendar

bool TakesDate(HWND hwnd) { return hwnd->cls == WindowClass::DateTimePicker; }
QDate DateOf(const SYSTEMTIME& t) { return QDate(t.wYear, t.wMonth, t.wDay); }
QWidget* CreateDate(HWND hwnd, QWidget* parent) {
    auto* date = new QDateEdit(parent);
    date->setCalendarPopup(true);
    date->setDisplayFormat("M/d/yyyy");
    RouteMouse(date, MouseRoute::Swallow);
    const int id = hwnd->id;
    QObject::connect(date, &QDateEdit::dateChanged, [date, hwnd, id](const QDate& chosen) {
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
        Act([id, t](WindowOperator& op) { op.SetDate(id, t); });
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
    {"window", TakesTopLevel, CreateTopLevel, SyncTopLevel, nullptr},
    {"page", TakesPage, CreatePlain, SyncNothing, nullptr},
    {"tabs", TakesTabs, CreateTabs, SyncTabs, nullptr},
    {"push button", TakesPushButton, CreatePushButton, SyncPushButton, nullptr},
    {"check box", TakesCheckBox, CreateCheckBox, SyncCheckBox, nullptr},
    {"group box", TakesGroupBox, CreateGroupBox, SyncGroupBox, nullptr},
    {"owner-drawn button", TakesOwnerDraw, CreateOwnerDraw, SyncOwnerDraw, nullptr},
    {"multi-line edit", TakesMultiLineEdit, CreateMultiLineEdit, SyncMultiLineEdit, nullptr},
    {"edit", TakesEdit, CreateEdit, SyncEdit, nullptr},
    {"static", TakesStatic, CreateStatic, SyncStatic, nullptr},
    {"folder tree", TakesFolderTree, CreateFolderTree, SyncFolderTree, nullptr},
    {"list box", TakesListBox, CreateListBox, SyncListBox, nullptr},
    {"combo box", TakesComboBox, CreateComboBox, SyncComboBox, ComboGeometry},
    {"date-time picker", TakesDate, CreateDate, SyncDate, nullptr},
};
// Anything else (a host frame): an empty widget.
const WidgetKind kOther = {"other", nullptr, CreatePlain, SyncNothing, nullptr};

}  // namespace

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

}  // namespace view
