#pragma once

#include "FakeServices.h"
#include "OptionControls.h"

#include "core/ClockApp.h"
#include "core/ClockSettings.h"
#include "platform/ProfileFile.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"

#include <QFile>
#include <QList>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

// A saved Horlane.ini that restores cleanly, so the clock starts without the welcome dialog.
struct SavedClock {
    int topTwips = 1500;
    int leftTwips = 3000;
    int heightTwips = 630;
    QString secondsFlag = QStringLiteral("0");
    std::optional<QString> uiSet{}; // the line is left out unless set
    QList<horlane::core::SkinSlot> skins{};
    QString worldLabel{}; // the line is left out when empty
    int dateHour = 0;
    int dateMinute = 0;
    bool dls = false;

    horlane::platform::ProfileDocument document() const {
        const QString basic = QStringLiteral("BasicOption");
        const QString world = QStringLiteral("WorldOption");
        horlane::platform::ProfileDocument doc;
        doc.setValue("Position", "Top", QString::number(topTwips));
        doc.setValue("Position", "Left", QString::number(leftTwips));
        doc.setValue("Position", "Height", QString::number(heightTwips));
        doc.setValue("Position", "Width", "2700");
        doc.setValue(basic, "chkTopMost", "0");
        if (uiSet)
            doc.setValue(basic, "UISet", *uiSet);
        doc.setValue(basic, "SecShowSave", secondsFlag);
        for (int i = 0; i < skins.size(); ++i) {
            doc.setValue(basic, QStringLiteral("SkinDummy%1").arg(i), skins[i].name);
            doc.setValue(basic, QStringLiteral("SkinDummy1%1").arg(i), skins[i].path);
        }
        doc.setValue("AlarmOption", "AlarmNum", "0");
        doc.setValue(world, "Summer", "0");
        if (!worldLabel.isEmpty())
            doc.setValue(world, "WorldLabel", worldLabel);
        doc.setValue(world, "DateHour", QString::number(dateHour));
        doc.setValue(world, "DateMinute", QString::number(dateMinute));
        doc.setValue(world, "DLS", dls ? "True" : "False");
        return doc;
    }
};

// Every service faked and a ClockApp started on them from the test's own program folder.
// Nothing is started by the constructor: a test sets up the file and the fakes first.
struct StartedClock : FakeServices {
    std::unique_ptr<horlane::core::ClockApp> app;

    using FakeServices::FakeServices;

    void writeSaved(const SavedClock &saved) {
        QString error;
        QVERIFY2(horlane::platform::saveProfileAtomically(iniPath(), saved.document(), &error),
                 qPrintable(error));
    }
    void writeIni(const QByteArray &bytes) {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readIni() const {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // beforeStart sees the app built but not yet started (a tray probe, say).
    horlane::core::ClockApp::StartResult
    start(const horlane::core::Services &s,
          const std::function<void(horlane::core::ClockApp &)> &beforeStart = {}) {
        app = std::make_unique<horlane::core::ClockApp>(s);
        if (beforeStart)
            beforeStart(*app);
        return app->start();
    }
    horlane::core::ClockApp::StartResult start() { return start(services()); }

    horlane::shell::FrmMain *main() const { return app->frmMain(); }
    horlane::shell::FrmOption *option() const { return app->frmOption(); }
    OptionControls ui() const { return OptionControls(option()); }
};
