// Files handed to the disk early: what is written stays whole and in order.
#include "platform/system/write_back.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WriteBack, LeavesTheFileAsWritten)
{
    QTemporaryDir dir;
    QSaveFile file(dir.filePath(QStringLiteral("f.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray expected;
    for (int i = 0; i < 200; ++i) {
        const QByteArray part = QByteArray::number(i).repeated(97) + "\r\n";
        expected += part;
        ASSERT_EQ(file.write(part), part.size());
        if (i % 50 == 0)
            platform::StartWriteBack(file);
    }
    ASSERT_TRUE(file.commit());
    QFile written(dir.filePath(QStringLiteral("f.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);

    QFile closed(dir.filePath(QStringLiteral("never-opened.txt")));
    platform::StartWriteBack(closed);   // nothing to hand over
    EXPECT_FALSE(closed.exists());
}
