// The session that gives the short-disk tests a small disk of their own: where the system refuses
// the namespace, or the mount in it, it fails saying so with the system's words, never with a
// bare status.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ShortDiskSession, NamesTheCauseWhereTheSystemRefusesIt)
{
    struct Case {
        const char *command;   // the one the system refuses
        const char *words;     // the system's words for it
    };
    const Case cases[] = {
        {"unshare", "unshare: unshare failed: Operation not permitted"},
        {"mount", "mount: permission denied"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        QTemporaryDir bin;
        ASSERT_TRUE(bin.isValid());
        QFile refusing(bin.filePath(QLatin1String(c.command)));
        ASSERT_TRUE(refusing.open(QIODevice::WriteOnly));
        refusing.write(QByteArray("#!/bin/sh\necho '") + c.words + "' >&2\nexit 1\n");
        refusing.close();
        refusing.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcess session;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TAVRIN_SHORT_DISK"));
        env.insert(QStringLiteral("PATH"),
                   bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        session.setProcessEnvironment(env);
        session.start(QStringLiteral(TAVRIN_SHORT_DISK_SESSION), {QStringLiteral("true")});
        ASSERT_TRUE(session.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(session.readAllStandardError());
        SCOPED_TRACE(said.toStdString());
        EXPECT_NE(session.exitCode(), 0);
        EXPECT_TRUE(said.startsWith(QStringLiteral("No small disk for the short-disk tests here")));
        // Where the system refuses the namespace itself, the mount is never reached.
        const bool namespaces = QProcess::execute(QStringLiteral("unshare"),
                                                  {QStringLiteral("-rm"), QStringLiteral("true")})
                                == 0;
        if (namespaces || QLatin1String(c.command) == QLatin1String("unshare")) {
            EXPECT_TRUE(said.contains(QLatin1String(c.words)));
        }
    }
}

}   // namespace
