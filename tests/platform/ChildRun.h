#pragma once

// Runs the current test function's current row again in a child copy of this test program,
// for what can't be undone in this one: a private mount namespace, another user, system calls
// that the kernel is told to refuse.
//
//     if (!ChildRun::inChild({"unshare", "-m", "--propagation", "private"}))
//         return; // the child ran the row; its failure or skip is ours
//     ... the row's checks, in the child ...

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cerrno>
#include <cstddef>
#include <initializer_list>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <vector>

namespace ChildRun {

inline constexpr char kMarker[] = "HORLANE_TEST_CHILD";

inline bool isChild() {
    return qEnvironmentVariableIsSet(kMarker);
}

// The launcher (unshare, setpriv...) must work here at all, or the row is skipped.
inline bool launcherWorks(const QStringList &launcher, QString *why) {
    if (launcher.isEmpty())
        return true;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(launcher.first(), launcher.mid(1) + QStringList{QStringLiteral("true")});
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = QString::fromLocal8Bit(p.readAll()).trimmed();
        if (why->isEmpty())
            *why = p.errorString();
        return false;
    }
    return true;
}

// In the child: true. In the parent: runs the child and returns false, having failed or
// skipped the row as the child did (the QTest macros return from here, so check the result).
inline bool runChild(const QStringList &launcher, bool *inChild) {
    *inChild = isChild();
    if (*inChild)
        return true;
    QString why;
    if (!launcherWorks(launcher, &why)) {
        QTest::qSkip(
            qPrintable(
                QStringLiteral("%1 is not permitted here: %2").arg(launcher.join(u' '), why)),
            __FILE__, __LINE__);
        return false;
    }
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        test += u':' + QString::fromLocal8Bit(QTest::currentDataTag());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kMarker), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    const QStringList args = QStringList{QCoreApplication::applicationFilePath(), test};
    if (launcher.isEmpty())
        p.start(args.first(), args.mid(1));
    else
        p.start(launcher.first(), launcher.mid(1) + args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        QTest::qFail("the child test did not finish", __FILE__, __LINE__);
        return false;
    }
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("in the child:\n") + out), __FILE__, __LINE__);
        return false;
    }
    if (out.contains(QStringLiteral("SKIP   :"))) {
        QTest::qSkip(qPrintable(QStringLiteral("skipped in the child:\n") + out), __FILE__,
                     __LINE__);
        return false;
    }
    return true;
}

#define RUN_IN_CHILD(...)                                                                          \
    do {                                                                                           \
        bool inChild_ = false;                                                                     \
        ChildRun::runChild(QStringList(__VA_ARGS__), &inChild_);                                   \
        if (!inChild_)                                                                             \
            return;                                                                                \
    } while (false)

inline const QStringList kPrivateMounts{QStringLiteral("unshare"), QStringLiteral("-m"),
                                        QStringLiteral("--propagation"), QStringLiteral("private")};

// From here on the kernel answers these system calls of this process with err, as a file
// system that refuses them would. Only in a child: it can't be taken back.
inline bool refuseSystemCalls(std::initializer_list<long> calls, int err) {
#if defined(__x86_64__)
    std::vector<sock_filter> filter{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long call : calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (__u32(err) & 0xFFFF)));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    Q_UNUSED(calls);
    Q_UNUSED(err);
    errno = ENOSYS;
    return false;
#endif
}

} // namespace ChildRun
