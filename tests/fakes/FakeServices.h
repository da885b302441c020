/*
 * Bundles one fake of each outside service with a temporary program folder, and services() hands
 * out pointers to those fakes, plus paths and callbacks, in a horlane::core::Services. The
 * pointers point into this object, so it must outlive whatever receives them.
 */
#pragma once

#include "FakeClock.h"
#include "FakeClockChanges.h"
#include "FakeFileChooser.h"
#include "FakeHelpViewer.h"
#include "FakeInstanceLock.h"
#include "FakeMessageBoxes.h"
#include "FakeSoundPlayer.h"
#include "FakeWindowManager.h"

#include "core/ClockApp.h"

#include <QRect>
#include <QTemporaryDir>

// Every outside service faked, with a program folder of the test's own, handed over the way
// the program hands over the real ones.
struct FakeServices {
    // Declared first, so the folder is created before, and removed after, every other member.
    QTemporaryDir dir;
    FakeClock clock;
    FakeClockChanges clockChanges;
    FakeMessageBoxes boxes;
    FakeHelpViewer help;
    FakeInstanceLock lock;
    FakeFileChooser files;
    FakeWindowManager windowManager;
    FakeSoundPlayer sound;
    int quits = 0;

    explicit FakeServices(std::chrono::sys_seconds utc) : clock(utc) {}

    QString iniPath() const { return dir.filePath("Horlane.ini"); }

    horlane::core::Services services() {
        horlane::core::Services s;
        s.clock = &clock;
        s.boxes = &boxes;
        s.help = &help;
        s.lock = &lock;
        s.files = &files;
        s.clockChanges = &clockChanges;
        s.windowManager = &windowManager;
        s.sound = &sound;
        // The trailing slash is kept, and the data folder and the settings file both sit in this
        // same folder.
        s.appDirectory = dir.path() + "/";
        s.dataDirectory = s.appDirectory;
        s.settingsPath = iniPath();
        s.screen = [] { return QRect(0, 0, 1024, 768); };
        // A quit only adds to quits; nothing actually stops.
        s.quit = [this] { ++quits; };
        return s;
    }
};
