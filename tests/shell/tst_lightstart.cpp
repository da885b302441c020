/*
 * Checks that the program icon is built without loading any Qt image-format plugin, and that the
 * options window gets its style sheet only once it is first shown. loadedImagePlugins counts the
 * "/imageformats/" entries in the process's memory map. It returns -1 when the map cannot be read,
 * so a comparison with zero fails then too.
 */
#include "OptionControls.h"
#include "shell/FrmOption.h"
#include "shell/Layout.h"

#include <QFile>
#include <QTest>

using namespace horlane;

namespace {
int loadedImagePlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? int(maps.readAll().count("/imageformats/")) : -1;
}
} // namespace

// What the clock keeps in memory from the start: only what its window needs.
class TestLightStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { shell::installUiFont(); }
    void programIcon_loadsNoImagePlugins();
    void optionsWindow_dressedAtFirstShowing();
};

void TestLightStart::programIcon_loadsNoImagePlugins() {
    // Zero before the icon, so that a nonzero count after it can only come from building or
    // drawing the icon.
    QCOMPARE(loadedImagePlugins(), 0);
    const QIcon icon = shell::programIcon();
    QCOMPARE(icon.availableSizes(),
             (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    QVERIFY(!icon.pixmap(32).isNull());
    QCOMPARE(loadedImagePlugins(), 0);
}

void TestLightStart::optionsWindow_dressedAtFirstShowing() {
    shell::FrmOption form;
    const OptionControls oc(&form);
    QVERIFY(oc.SSTab1->styleSheet().isEmpty());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!oc.SSTab1->styleSheet().isEmpty());
    // The daylight-saving caption is never clipped.
    QVERIFY(oc.chkDLS->width() >= oc.chkDLS->sizeHint().width());
    // The width measured at the first showing must hold after a hide and a second show.
    const int width = oc.chkDLS->width();
    form.hide();
    form.show();
    QCOMPARE(oc.chkDLS->width(), width);
}

QTEST_MAIN(TestLightStart)
#include "tst_lightstart.moc"
