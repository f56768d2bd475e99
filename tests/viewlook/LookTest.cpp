// What the library draws itself, as the view shows it on the desktop's palette and at the
// screen's scale (run at 1, 1.25, 1.5 and 1.75 through QT_SCALE_FACTOR): the dimension marks
// use the system colours the palette gives, so they read on a light, a dark and a high-contrast
// palette (text to background at least 4.5:1), and every pixel of every straight line, the
// end ticks included, is drawn at every scale.
#include <QApplication>
#include <QPainter>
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
#include "qdprop/ControlIds.h"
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

int Gray(const QImage& shot, QPoint p) { return qGray(shot.pixel(p)); }

// The sides of a control's frame that do not show in the grab: around the middle of each side,
// some device pixel of the band over the side's edge differs from both what lies inside the
// frame and what lies outside it. `rect` is the control's in the grabbed window, in logical
// pixels.
QStringList MissingSides(const QImage& shot, const QRect& rect) {
    const double ratio = shot.devicePixelRatio();
    const auto at = [ratio](int v) { return static_cast<int>(std::floor(v * ratio)); };
    const int left = at(rect.left()), right = at(rect.right() + 1) - 1;
    const int top = at(rect.top()), bottom = at(rect.bottom() + 1) - 1;
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    const struct {
        const char* name;
        QPoint edge;
        QPoint inward;
    } sides[] = {{"left", {left, midY}, {1, 0}},
                 {"top", {midX, top}, {0, 1}},
                 {"right", {right, midY}, {-1, 0}},
                 {"bottom", {midX, bottom}, {0, -1}}};
    QStringList missing;
    for (const auto& side : sides) {
        const int inside = Gray(shot, side.edge + side.inward * 4);
        const int outside = Gray(shot, side.edge - side.inward * 3);
        bool drawn = false;
        for (int step = -1; step <= 2 && !drawn; ++step) {
            const int g = Gray(shot, side.edge + side.inward * step);
            drawn = std::abs(g - inside) > 12 && std::abs(g - outside) > 12;
        }
        if (!drawn) {
            missing << side.name;
        }
    }
    return missing;
}

// Opens the sheet of the bundled sample, runs `steps` on it, and cancels it.
void OnSampleSheet(CStepAgent& agent) {
    agent.Then([](WindowOperator& op) { op.Click(IDCANCEL); });
    FilePropRecord record;
    std::string error;
    QVERIFY(FillDocumentRecord(L"C:\\Docs\\sample.jpg", record, &error));
    FillPictureFacts(L"C:\\Docs\\sample.jpg", record);
    ScopedAgent scoped(&agent);
    ShowFileProp(nullptr, &record, TRUE);
}

QPoint OriginIn(HWND top, HWND control) {
    return view::WindowMirror::Instance().WidgetOf(control)->mapTo(
        view::WindowMirror::Instance().TopLevel(top), QPoint());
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
                for (int id : {1047, 1046}) {
                    HWND marks = op.Control(id);
                    const QPoint origin = OriginIn(op.Window(), marks);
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
            });
        OnSampleSheet(agent);
        QApplication::setPalette(before);
        view::SetSystemColors(before);
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QCOMPARE(lines, 6);
    }

    // The desktop switching from a light to a dark palette while the sheet shows: the marks
    // are drawn again in the new window text colour, without anyone asking for it.
    void marksFollowAPaletteChange() {
        const QPalette before = QApplication::palette();
        const QColor black(0, 0, 0), light(230, 230, 230);
        QApplication::setPalette(Palette(QColor(239, 239, 239), black));
        TestProfile profile;
        int offBefore = -1, offAfter = -1;
        CStepAgent agent;
        agent.Then([](WindowOperator& op) { op.ShowPage(1); })
            .Then([&](WindowOperator& op) {
                HWND marks = op.Control(qdprop::ids::content::IDC_HEIGHT_MARK);
                // How far the pixel nearest to `ink` around the middle of the mark's line is.
                const auto offInk = [&](const QColor& ink) {
                    const QImage shot = view::Grab(op.Window());
                    const double ratio = shot.devicePixelRatio();
                    for (const DrawnItem& item : CPaintRecord::Instance().Items(marks)) {
                        if (item.kind != DrawnItem::Kind::Line || item.from.x != item.to.x) {
                            continue;
                        }
                        const QPoint middle = OriginIn(op.Window(), marks) +
                                              QPoint(item.from.x, (item.from.y + item.to.y) / 2);
                        const QPoint device = (QPointF(middle) * ratio).toPoint();
                        int nearest = 255;
                        for (int dx = -2; dx <= 2; ++dx) {
                            const QColor c = shot.pixelColor(device + QPoint(dx, 0));
                            nearest = std::min(nearest, std::abs(c.red() - ink.red()) +
                                                            std::abs(c.green() - ink.green()) +
                                                            std::abs(c.blue() - ink.blue()));
                        }
                        return nearest;
                    }
                    return -1;
                };
                offBefore = offInk(black);
                QApplication::setPalette(Palette(QColor(42, 42, 46), light));
                offAfter = offInk(light);
            });
        OnSampleSheet(agent);
        QApplication::setPalette(before);
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QVERIFY2(offBefore >= 0 && offBefore < 30, qPrintable(QString("before: %1").arg(offBefore)));
        QVERIFY2(offAfter >= 0 && offAfter < 30, qPrintable(QString("after: %1").arg(offAfter)));
    }

    // An edit draws its selection only while it has the focus, as the system's edits do: the
    // memo's selected text shows in the palette's highlight, and once the focus leaves it
    // (the selection staying the model's) as plain text on the edit's face, on a light and a
    // dark palette.
    void aSelectionShowsOnlyWithTheFocus_data() {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(239, 239, 239) << QColor(0, 0, 0);
        QTest::newRow("dark") << QColor(42, 42, 46) << QColor(230, 230, 230);
    }
    void aSelectionShowsOnlyWithTheFocus() {
        using qdprop::ids::info::IDC_MEMO;
        using qdprop::ids::info::IDC_TITLE;
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(Palette(window, text));
        TestProfile profile;
        // After each step: how many of the memo's pixels have a highlight colour.
        std::vector<int> highlighted;
        const auto look = [&](WindowOperator& op) {
            const QImage shot = view::Grab(op.Window());
            HWND memo = op.Control(IDC_MEMO);
            const double ratio = shot.devicePixelRatio();
            const QRect rect(OriginIn(op.Window(), memo) * ratio,
                             view::WindowMirror::Instance().WidgetOf(memo)->size() * ratio);
            const QPalette& palette = QApplication::palette();
            int count = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    count += c == palette.color(QPalette::Active, QPalette::Highlight) ||
                             c == palette.color(QPalette::Inactive, QPalette::Highlight);
                }
            }
            highlighted.push_back(count);
        };
        CStepAgent agent;
        agent.Then([&](WindowOperator& op) {
            op.SetFocus(IDC_MEMO);
            op.Type(IDC_MEMO, L"Harbour at dawn");
            op.SetSelection(IDC_MEMO, 0, -1);
            look(op);
            op.SetFocus(IDC_TITLE);
            look(op);
            QCOMPARE(op.Control(IDC_MEMO)->anchor, 0);
            op.SetFocus(IDC_MEMO);
            look(op);
        });
        OnSampleSheet(agent);
        QApplication::setPalette(before);
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QCOMPARE(highlighted.size(), size_t{3});
        QVERIFY2(highlighted[0] > 100 && highlighted[1] == 0 && highlighted[2] == highlighted[0],
                 qPrintable(QString("highlighted pixels: %1, %2, %3")
                                .arg(highlighted[0]).arg(highlighted[1]).arg(highlighted[2])));
    }

    // The frames of edits and lists, multi-line and read-only ones included, show all four
    // sides at this scale (the style's frame of a scroll area fell on half a device pixel).
    void everyFrameHasItsFourSides_data() {
        QTest::addColumn<int>("page");  // the sheet's page, or -1: the authors' glossary dialog
        QTest::addColumn<int>("id");
        QTest::newRow("title") << 0 << int(qdprop::ids::info::IDC_TITLE);
        QTest::newRow("memo") << 0 << int(qdprop::ids::info::IDC_MEMO);
        QTest::newRow("read-only file name") << 1 << int(qdprop::ids::content::IDC_FILENAME);
        QTest::newRow("EXIF report") << 2 << int(qdprop::ids::exif::IDC_REPORT);
        QTest::newRow("glossary list") << -1 << int(qdprop::ids::glossary::IDC_NAMES);
        QTest::newRow("glossary name") << -1 << int(qdprop::ids::glossary::IDC_NAME);
    }
    void everyFrameHasItsFourSides() {
        QFETCH(int, page);
        QFETCH(int, id);
        TestProfile profile;
        QStringList missing = {"unread"};
        const auto look = [&](WindowOperator& op) {
            const QImage shot = view::Grab(op.Window());
            HWND control = op.Control(id);
            const QRect rect(OriginIn(op.Window(), control),
                             view::WindowMirror::Instance().WidgetOf(control)->size());
            missing = MissingSides(shot, rect);
        };
        CStepAgent agent;
        if (page >= 0) {
            agent.Then([page](WindowOperator& op) { op.ShowPage(page); }).Then(look);
        } else {
            agent.Then([](WindowOperator& op) { op.Click(qdprop::ids::info::IDC_AUTHOR_GLOSSARY); })
                .Then(look)
                .Then([](WindowOperator& op) { op.Click(IDCANCEL); });
        }
        OnSampleSheet(agent);
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QVERIFY2(missing.isEmpty(), qPrintable("missing sides: " + missing.join(", ")));
    }

    // The control with the focus looks focused as the style draws it: its pixels differ from
    // the same control's without the focus (an edit's in its frame, not only by the caret).
    void theFocusIsDrawn_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("inFrame");
        QTest::newRow("multi-line edit") << int(qdprop::ids::info::IDC_MEMO) << true;
        QTest::newRow("line edit") << int(qdprop::ids::info::IDC_TITLE) << true;
        QTest::newRow("push button") << int(qdprop::ids::info::IDC_ADD_VOICE) << false;
        QTest::newRow("check box") << int(qdprop::ids::info::IDC_READONLY) << false;
    }
    void theFocusIsDrawn() {
        QFETCH(int, id);
        QFETCH(bool, inFrame);
        TestProfile profile;
        QImage without, with;
        CStepAgent agent;
        agent.Then([&](WindowOperator& op) {
            QWidget* top = view::WindowMirror::Instance().TopLevel(op.Window());
            top->show();
            top->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(top));
            HWND control = op.Control(id);
            const auto look = [&] {
                const QImage shot = view::Grab(op.Window());
                const double ratio = shot.devicePixelRatio();
                const QRect rect(OriginIn(op.Window(), control),
                                 view::WindowMirror::Instance().WidgetOf(control)->size());
                QImage part = shot.copy(QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toRect());
                if (inFrame) {
                    QPainter(&part).fillRect(part.rect().adjusted(3, 3, -3, -3), Qt::black);
                }
                return part;
            };
            op.SetFocus(id == qdprop::ids::info::IDC_TITLE ? qdprop::ids::info::IDC_MEMO
                                                           : qdprop::ids::info::IDC_TITLE);
            without = look();
            op.SetFocus(id);
            with = look();
            top->hide();
        });
        OnSampleSheet(agent);
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QVERIFY(!with.isNull());
        QVERIFY2(with != without, "the focus is not drawn");
    }

    // The height mark's ticks reach into the preview: along a tick's row no face of the page
    // shows between the picture and the tick.
    void theHeightMarksTicksMeetThePreview() {
        TestProfile profile;
        QStringList strips;
        CStepAgent agent;
        agent.Then([](WindowOperator& op) { op.ShowPage(1); })
            .Then([&](WindowOperator& op) {
                const QImage shot = view::Grab(op.Window());
                const double ratio = shot.devicePixelRatio();
                const auto at = [ratio](int v) { return static_cast<int>(std::floor(v * ratio)); };
                HWND marks = op.Control(qdprop::ids::content::IDC_HEIGHT_MARK);
                const QPoint origin = OriginIn(op.Window(), marks);
                for (const DrawnItem& item : CPaintRecord::Instance().Items(marks)) {
                    if (item.kind != DrawnItem::Kind::Line || item.from.y != item.to.y) {
                        continue;  // the ticks are the mark's horizontal lines
                    }
                    // The tick's row: the darkest where the model's row lands, give or take one.
                    int row = at(origin.y() + item.from.y);
                    for (int r = row - 1; r <= row + 1; ++r) {
                        const QPoint inTick(at(origin.x() + 2), r);
                        if (Gray(shot, inTick) < Gray(shot, QPoint(inTick.x(), row))) {
                            row = r;
                        }
                    }
                    // Below the tick, left of the mark's line: the page's face.
                    const int face = Gray(shot, QPoint(at(origin.x() + 2), at(origin.y() + item.from.y + 4)));
                    for (int x = at(origin.x() - 3); x <= at(origin.x() + 2); ++x) {
                        if (std::abs(Gray(shot, QPoint(x, row)) - face) <= 8) {
                            strips << QString("tick at %1: face at device %2,%3").arg(item.from.y).arg(x).arg(row);
                        }
                    }
                }
            });
        OnSampleSheet(agent);
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QVERIFY2(strips.isEmpty(), qPrintable(strips.join("; ")));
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
