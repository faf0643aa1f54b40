// The start-up window (its labels, the cancel flag, the drag), window
// placement in the per-user settings, and twips.

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include "common/gui/startup_window.h"
#include "common/gui/twips.h"
#include "common/gui/window_placement.h"
#include "tests/gui/support/gui_test_main.h"

using kv::gui::PlacementKeys;
using kv::gui::StartupWindow;
using kv::gui::TwipsGeometry;
using kv::gui::WindowPlacement;

namespace {

const QString kApplication = QStringLiteral("本日のお気に入り");
const QString kSection = QStringLiteral("frmKVFavorites_Settings");
// Left, top, width and height in twips; at 15 to a pixel the size is 640 x 480 pixels.
const TwipsGeometry kDefaults{0, 0, 9600, 7200};

// Uses the default PlacementKeys, which are the MainLeft, MainTop and MainWidth entries that the
// tests below read and write directly.
WindowPlacement viewerPlacement() { return WindowPlacement(kApplication, kSection, PlacementKeys{}, kDefaults); }

// The tests of this program share one settings store, so each placement test calls this first;
// otherwise it would load what an earlier one had stored.
void clearSettings() {
  QSettings settings(QString::fromLatin1(WindowPlacement::kOrganization), kApplication);
  settings.clear();
}

}  // namespace

// The window tests build their own StartupWindow and the placement tests use plain QWidgets, so
// the settings are the state that can pass from one test to the next.
class StartupWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTitleVersionAndStatus() {
    StartupWindow window(QStringLiteral("過去データ分析 for Kivo Vane"), QStringLiteral("1.2.70"));
    window.show();
    // Label widths are measured below, so the window has to be on screen and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(window.lblTitle(i)->text(), QString("「過去データ分析 for Kivo Vane」 Version 1.2.70"));
      QCOMPARE(window.lblTitle(i)->objectName(), QString("lblTitle_%1").arg(i));
      QVERIFY(window.lblTitle(i)->width() >= window.lblTitle(i)->sizeHint().width());  // never cut
    }
    QCOMPARE(window.Label3()->text(), QString("しばらくお待ちください"));
    QCOMPARE(window.Label2()->text(), QString("起動中です"));
    QCOMPARE(window.cmdCan()->text(), QString("キャンセル"));
    QCOMPARE(window.objectName(), QString("frmKVStartUp"));
    QCOMPARE(window.windowTitle(), QString("過去データ分析 for Kivo Vane"));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window.cmdCan()->geometry().bottom() < window.height());
  }

  // Clearing is checked on two paths: present() on a window that is already visible, and a plain
  // hide() and show(). Each path has its own click beforehand, so that there is a flag to clear.
  void cancelSetsTheFlagAndShowingClearsIt() {
    StartupWindow window(QStringLiteral("本日のお気に入り"), QStringLiteral("1.0.0"));
    QSignalSpy cancelRequested(&window, &StartupWindow::cancelRequested);
    window.present();
    QVERIFY(!window.isCancelled());
    QTest::mouseClick(window.cmdCan(), Qt::LeftButton);
    QVERIFY(window.isCancelled());
    QCOMPARE(cancelRequested.count(), 1);
    window.present();  // shown again while still visible
    QVERIFY(!window.isCancelled());
    QTest::mouseClick(window.cmdCan(), Qt::LeftButton);
    window.hide();
    window.show();
    QVERIFY(!window.isCancelled());
  }

  // The window must move by the distance between press and release, wherever the press lands: from
  // (10, 10) to (60, 40) is +50, +30. On the label the pointer goes from (5, 5) to (-15, 20),
  // outside the label, and the window follows by -20, +15.
  void pressingAnywhereDragsTheWindow() {
    StartupWindow window(QStringLiteral("本日のお気に入り"), QStringLiteral("1.0.0"));
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();

    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&window, QPoint(60, 40));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(60, 40));
    QCOMPARE(window.pos(), start + QPoint(50, 30));

    // On a label too: labels leave the press to the window.
    QWidget* label = window.Label3();
    const QPoint onLabel(5, 5);
    const QPoint before = window.pos();
    QTest::mousePress(label, Qt::LeftButton, {}, onLabel);
    QTest::mouseMove(label, onLabel + QPoint(-20, 15));
    QTest::mouseRelease(label, Qt::LeftButton, {}, onLabel + QPoint(-20, 15));
    QCOMPARE(window.pos(), before + QPoint(-20, 15));
  }

  // Results are rounded to the nearest pixel, not cut: 7 / 15 = 0.47 gives 0, 8 / 15 = 0.53 gives
  // 1, and 1234.5 / 15 = 82.3 gives 82.
  void twipsAreFifteenToAPixel_data() {
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("default width") << 9600.0 << 640;
    QTest::newRow("one pixel") << 15.0 << 1;
    QTest::newRow("just under half") << 7.0 << 0;
    QTest::newRow("just over half") << 8.0 << 1;
    QTest::newRow("negative (a second screen on the left)") << -1500.0 << -100;
    QTest::newRow("single-precision fraction") << 1234.5 << 82;
  }

  void twipsAreFifteenToAPixel() {
    QFETCH(double, twips);
    QFETCH(int, pixels);
    QCOMPARE(kv::gui::twipsToPixels(twips), pixels);
  }

  // Pixels are stored times 15: 150, 75, 800 and 600 become 2250, 1125, 12000 and 9000. Restoring
  // them on a second window must give the same pixels back. Before anything is stored, load()
  // returns the defaults.
  void placementRoundTripsInTwips() {
    clearSettings();
    const WindowPlacement placement = viewerPlacement();
    QCOMPARE(placement.load(), kDefaults);

    QWidget window;
    window.move(150, 75);
    window.resize(800, 600);
    placement.store(window);
    QCOMPARE(placement.load(), (TwipsGeometry{2250, 1125, 12000, 9000}));

    QSettings stored(QString::fromLatin1(WindowPlacement::kOrganization), kApplication);
    // Checks the stored text itself: a whole number without decimals, under section/key.
    QCOMPARE(stored.value(kSection + "/MainWidth").toString(), QString("12000"));

    QWidget restored;
    placement.restore(restored);
    QCOMPARE(restored.pos(), QPoint(150, 75));
    QCOMPARE(restored.size(), QSize(800, 600));
  }

  // Each value falls back on its own, so one bad entry does not discard the others. MainLeft keeps
  // its fraction, the text in MainTop and the empty MainWidth give 0 and 9600, and MainHeight,
  // which was not written, gives 7200.
  void unreadableValuesGiveTheirDefaults() {
    clearSettings();
    {
      // The inner scope destroys this object, which writes its pending changes, before load()
      // reads them.
      QSettings settings(QString::fromLatin1(WindowPlacement::kOrganization), kApplication);
      settings.beginGroup(kSection);
      settings.setValue("MainLeft", "1234.5");
      settings.setValue("MainTop", "上");
      settings.setValue("MainWidth", "");
    }
    QCOMPARE(viewerPlacement().load(), (TwipsGeometry{1234.5f, 0, 9600, 7200}));

    // Another section with its own key names sees none of the values above and returns its own
    // defaults.
    PlacementKeys keys{"FormLeft", "FormTop", "FormWidth", "FormHeight"};
    WindowPlacement other(kApplication, "frmKVAnalyze_Settings", keys, {300, 300, 6000, 4500});
    QCOMPARE(other.load(), (TwipsGeometry{300, 300, 6000, 4500}));
  }

  // The first store() saves 30, 45, 500 and 400 pixels as 450, 675, 7500 and 6000 twips. The
  // window is then moved and minimised, and the second store() must leave those values alone; had
  // it written the new position, left would be 9000.
  void aMinimisedWindowStoresNothing() {
    clearSettings();
    const WindowPlacement placement = viewerPlacement();
    QWidget window;
    window.move(30, 45);
    window.resize(500, 400);
    placement.store(window);
    window.move(600, 600);
    window.showMinimized();
    QVERIFY(window.isMinimized());
    placement.store(window);
    QCOMPARE(placement.load(), (TwipsGeometry{450, 675, 7500, 6000}));
  }
};

// The macro's main() points XDG_CONFIG_HOME at a temporary folder before any test runs, so
// clearSettings() does not touch the user's own settings.
KV_GUI_TEST_MAIN(StartupWindowTest)
#include "startup_window_test.moc"
