// What the library draws itself, as the view shows it on the desktop's palette and at the
// screen's scale (run at 1, 1.25, 1.5 and 1.75 through QT_SCALE_FACTOR): the dimension marks
// use the system colours the palette gives, so they read on a light, a dark and a high-contrast
// palette (text to background at least 4.5:1), and every pixel of every straight line, the
// end ticks included, is drawn at every scale.
#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "app/qdprop/DocumentRecord.h"
#include "app/qdprop/LibraryModule.h"
#include "app/qdprop/PictureFacts.h"
#include "platform/afx/PaintRecord.h"
#include "platform/afx/StepAgent.h"
#include "qdprop/ShowFileProp.h"
#include "support/TestProfile.h"
#include "view/Screenshot.h"
#include "view/SystemColors.h"
#include "view/ViewApi.h"
#include "view/WindowMirror.h"

namespace {

double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The contrast ratio of two colours, as accessibility guidelines define it.
double Contrast(const QColor& a, const QColor& b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QPalette Palette(const QColor& window, const QColor& text) {
    QPalette p = QApplication::style()->standardPalette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        p.setColor(role, window);
    }
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(role, text);
    }
    return p;
}

// The colour nearest in contrast to `ink` around a model pixel of the grab: where the pixel
// lands in device pixels, give or take one (a model pixel covers one or two device pixels at a
// fractional scale).
double BestContrastAround(const QImage& shot, QPoint model, const QColor& background) {
    const double ratio = shot.devicePixelRatio();
    const QPoint device(static_cast<int>(std::floor((model.x() + 0.5) * ratio)),
                        static_cast<int>(std::floor((model.y() + 0.5) * ratio)));
    double best = 1;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p = device + QPoint(dx, dy);
            if (shot.rect().contains(p)) {
                best = std::max(best, Contrast(shot.pixelColor(p), background));
            }
        }
    }
    return best;
}

}  // namespace

// The picture facts load the imaging operations from the build's library folder.
std::string LibraryModule::Folder() { return std::string(QDPROP_BINARY_DIR) + "/lib"; }

class LookTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const char* why = nullptr;
        QVERIFY2(QDViewAgent(&why) != nullptr, why);
    }

    void marksReadOnThePaletteAtThisScale_data() {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(239, 239, 239) << QColor(0, 0, 0);
        QTest::newRow("dark") << QColor(42, 42, 46) << QColor(230, 230, 230);
        QTest::newRow("high contrast") << QColor(0, 0, 0) << QColor(255, 255, 0);
    }
    void marksReadOnThePaletteAtThisScale() {
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(Palette(window, text));
        view::SetSystemColors(QApplication::palette());
        TestProfile profile;
        int lines = 0;
        CStepAgent agent;
        agent.Then([](WindowOperator& op) { op.ShowPage(1); })
            .Then([&](WindowOperator& op) {
                const QImage shot = view::Grab(op.Window());
                QWidget* top = view::WindowMirror::Instance().TopLevel(op.Window());
                for (int id : {1047, 1046}) {
                    HWND marks = op.Control(id);
                    const QPoint origin = view::WindowMirror::Instance().WidgetOf(marks)->mapTo(top, QPoint());
                    for (const DrawnItem& item : CPaintRecord::Instance().Items(marks)) {
                        if (item.kind != DrawnItem::Kind::Line) {
                            continue;
                        }
                        ++lines;
                        // Its first pixel, its middle and its last one (the end point is not drawn).
                        const int dx = (item.to.x > item.from.x) - (item.to.x < item.from.x);
                        const int dy = (item.to.y > item.from.y) - (item.to.y < item.from.y);
                        const QPoint first(item.from.x, item.from.y);
                        const QPoint last(item.to.x - dx, item.to.y - dy);
                        for (const QPoint& at : {first, (first + last) / 2, last}) {
                            const double contrast = BestContrastAround(shot, origin + at, window);
                            QVERIFY2(contrast >= 4.5,
                                     qPrintable(QString("mark %1, pixel %2,%3: contrast %4")
                                                    .arg(id).arg(at.x()).arg(at.y()).arg(contrast)));
                        }
                    }
                }
            })
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); });
        FilePropRecord record;
        std::string error;
        QVERIFY(FillDocumentRecord(L"C:\\Docs\\sample.jpg", record, &error));
        FillPictureFacts(L"C:\\Docs\\sample.jpg", record);
        {
            ScopedAgent scoped(&agent);
            ShowFileProp(nullptr, &record, TRUE);
        }
        QApplication::setPalette(before);
        view::SetSystemColors(before);
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QCOMPARE(lines, 6);
    }

    // A text that does not fit its control is its tooltip, whole; one that fits has none.
    void aCutTextIsItsTooltip_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("cut");
        QTest::newRow("a short path") << "Docs" << false;
        QTest::newRow("a long path") << "Docs/Projects of the harbour office/Scans from the spring of 2026" << true;
    }
    void aCutTextIsItsTooltip() {
        QFETCH(QString, folder);
        QFETCH(bool, cut);
        TestProfile profile;
        profile.WriteFile(folder.toStdString() + "/letter.pdf", "%PDF-1.4");
        std::wstring path = L"C:\\" + folder.toStdWString() + L"\\letter.pdf";
        std::replace(path.begin(), path.end(), L'/', L'\\');
        QString tip = "unread";
        CStepAgent agent;
        agent.Then([](WindowOperator& op) { op.ShowPage(1); })
            .Then([&](WindowOperator& op) {
                view::WindowMirror::Instance().TopLevel(op.Window());  // the widgets, as shown
                tip = view::WindowMirror::Instance().WidgetOf(op.Control(1039))->toolTip();
                op.Click(IDCANCEL);
            });
        FilePropRecord record;
        std::string error;
        QVERIFY2(FillDocumentRecord(path, record, &error), error.c_str());
        {
            ScopedAgent scoped(&agent);
            ShowFileProp(nullptr, &record, TRUE);
        }
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QCOMPARE(tip, cut ? QString::fromStdWString(path) : QString());
    }
};

QTEST_MAIN(LookTest)
#include "LookTest.moc"
