#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QtGlobal>

// Seeded runs of the random comparisons: HORLANE_TEST_SEED replays one, HORLANE_TEST_RUNS runs
// more scripts than the few the normal run has time for.
inline quint32 testSeed() {
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("HORLANE_TEST_SEED").toUInt(&ok);
    return ok ? seed : QRandomGenerator::system()->generate();
}
inline int scriptCount(int normal) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("HORLANE_TEST_RUNS", &ok);
    return ok && n > 0 ? n : normal;
}
