// A Qt program that embeds the library, offscreen: its own window owns the library's windows
// (transient child, modal, centred on it), its quit while a dialog is open ends the dialog as
// Cancel and its loop as usual, and a call from a second thread is refused at once. Also where
// the view places windows without an owner.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>

#include "app/qdprop/FolderRecord.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/WindowOperator.h"
#include "qdprop/ShowFolderProp.h"
#include "support/TempDir.h"
#include "support/TestProfile.h"
#include "view/Placement.h"
#include "view/ViewApi.h"
#include "view/ViewAgent.h"
#include "view/WindowMirror.h"

namespace {

constexpr const wchar_t* kFolder = L"C:\\Docs";

// The widget of the library's window on top, or null.
QWidget* TopWindow() {
    HWND top = CDesktop::Instance().Top();
    return top != nullptr ? view::WindowMirror::Instance().WidgetOf(top) : nullptr;
}

// Runs `scene` once the library's window shows (and has been placed).
void WhenShown(std::function<void(QWidget*)> scene) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, scene] {
        if (QWidget* w = TopWindow(); w != nullptr && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            scene(w);
        }
    });
    timer->start(20);
}

// Standard error of the process while it lives, in a file.
class CapturedStderr {
public:
    CapturedStderr() : m_saved(dup(2)) {
        std::fflush(stderr);
        const int fd = open(m_dir.Path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        close(fd);
    }
    ~CapturedStderr() { Restore(); }
    std::string Text() {
        Restore();
        return m_dir.Read("err").value_or("");
    }

private:
    void Restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, 2);
            close(m_saved);
            m_saved = -1;
        }
    }
    TempDir m_dir;
    int m_saved;
};

}  // namespace

class QtHostTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const char* why = nullptr;
        CAgent* agent = QDViewAgent(&why);
        QVERIFY2(agent != nullptr, why);
        CDesktop::Instance().SetAgent(agent);
    }

    void placesCentredOnTheOwnerOrTheScreenAndNeverOff_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("owner");  // null: none
        QTest::addColumn<int>("earlier");
        QTest::addColumn<QPoint>("at");
        const QRect none;
        QTest::newRow("on the owner") << QSize(200, 100) << QRect(100, 100, 400, 300) << 0 << QPoint(200, 200);
        QTest::newRow("on the screen") << QSize(200, 100) << none << 0 << QPoint(400, 330);
        QTest::newRow("a second one offset") << QSize(200, 100) << QRect(100, 100, 400, 300) << 1
                                             << QPoint(200 + view::kCascade, 200 + view::kCascade);
        QTest::newRow("an owner at the edge") << QSize(400, 300) << QRect(900, 700, 100, 50) << 0
                                              << QPoint(600, 440);
        QTest::newRow("larger than the screen") << QSize(1200, 900) << none << 0 << QPoint(0, 20);
    }
    void placesCentredOnTheOwnerOrTheScreenAndNeverOff() {
        QFETCH(QSize, size);
        QFETCH(QRect, owner);
        QFETCH(int, earlier);
        QFETCH(QPoint, at);
        const QRect available(0, 20, 1000, 720);  // a panel above
        QCOMPARE(view::CentredPlace(size, owner.isNull() ? std::nullopt : std::optional<QRect>(owner),
                                    available, earlier),
                 at);
    }

    void theHostsWindowOwnsTheDialog() {
        TestProfile profile;
        QWidget host;
        host.setGeometry(120, 90, 700, 560);
        host.show();
        QDViewSetOwner(&host);
        QWidget* parent = nullptr;
        bool window = false, modal = false;
        QPoint off(-100, -100);
        WhenShown([&](QWidget* dialog) {
            parent = dialog->parentWidget();
            window = dialog->isWindow();
            modal = dialog->isModal();
            off = dialog->frameGeometry().center() - host.frameGeometry().center();
            view::Act([](WindowOperator& op) { op.Click(IDCANCEL); });
        });
        FolderPropRecord record;
        std::string error;
        QVERIFY(FillFolderRecord(kFolder, record, &error));
        QCOMPARE(ShowFolderProp(&record), 1);
        QDViewSetOwner(nullptr);
        QCOMPARE(parent, &host);
        QVERIFY(window);
        QVERIFY(modal);
        QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2,
                 qPrintable(QString("off by %1,%2").arg(off.x()).arg(off.y())));
        QVERIFY(CDesktop::Instance().LeftOpen().empty());
    }

    // The host quits from its loop while the folder dialog is open, with an edit typed.
    void theHostsQuitEndsTheOpenWindowsAsCancel() {
        TestProfile profile;
        FolderPropRecord record;
        std::string error;
        QVERIFY(FillFolderRecord(kFolder, record, &error));
        const CString memo = record.strMemo;
        int result = -1;
        WhenShown([](QWidget*) {
            view::Act([](WindowOperator& op) { op.Type(1005, L"never kept"); });
            QTimer::singleShot(50, [] { QApplication::quit(); });
        });
        QTimer::singleShot(0, [&] { result = ShowFolderProp(&record); });
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });  // not ended: a hang
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(result, 1);
        QCOMPARE(record.strMemo.Str(), memo.Str());  // cancelled: nothing written back
        QVERIFY(CDesktop::Instance().Top() == nullptr);
    }

    void aCallFromAnotherThreadIsRefusedAtOnce() {
        TestProfile profile;
        FolderPropRecord record;
        std::string error;
        QVERIFY(FillFolderRecord(kFolder, record, &error));
        CapturedStderr captured;
        auto call = std::async(std::launch::async, [&] { return ShowFolderProp(&record); });
        QVERIFY(call.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
        QCOMPARE(call.get(), 0);
        const std::string said = captured.Text();
        QCOMPARE(QString::fromStdString(said),
                 QString("libqdprop: ShowFolderProp shows nothing: called from a thread other than "
                         "the one running the host's Qt application\n"));
    }
};

QTEST_MAIN(QtHostTest)
#include "QtHostTest.moc"
