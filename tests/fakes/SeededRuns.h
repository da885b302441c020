#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QtGlobal>

// Seeded runs of the random comparisons. HORLANE_TEST_SEED (any unsigned 64-bit number) replays a
// run; HORLANE_TEST_RUNS runs more scripts than the few the normal run has time for. Each run
// prints the line that replays it.
struct SeededRuns {
    quint64 seed = 0;
    int runs = 0;

    // The generator for the i-th part of the run (a script, a test function): the same seed and
    // i always give the same numbers, and no bit of the seed is lost.
    QRandomGenerator generator(quint64 i = 0) const {
        const quint64 s = seed + i;
        const quint32 words[2] = {quint32(s), quint32(s >> 32)};
        return QRandomGenerator(words, 2);
    }
};

// `normalRuns` when HORLANE_TEST_RUNS is unset; a value that is not a number fails the test
// rather than quietly running something else.
inline SeededRuns seededRuns(int normalRuns) {
    SeededRuns r;
    const QByteArray seed = qgetenv("HORLANE_TEST_SEED").trimmed();
    bool ok = true;
    r.seed = seed.isEmpty() ? QRandomGenerator::system()->generate64() : seed.toULongLong(&ok);
    if (!ok || seed.startsWith('-') || seed.startsWith('+'))
        qFatal("HORLANE_TEST_SEED=%s is not an unsigned 64-bit number", seed.constData());
    const QByteArray runs = qgetenv("HORLANE_TEST_RUNS").trimmed();
    r.runs = runs.isEmpty() ? normalRuns : runs.toInt(&ok);
    if (!ok || r.runs <= 0)
        qFatal("HORLANE_TEST_RUNS=%s is not a positive number", runs.constData());
    qInfo("HORLANE_TEST_SEED=%llu HORLANE_TEST_RUNS=%d replays this run",
          (unsigned long long)r.seed, r.runs);
    return r;
}
