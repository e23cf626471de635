// Texts in their stored and written forms: the code page's bytes of a text, and the dates as the
// dossiers store them.
#include "platform/db/values.h"
#include "platform/system/codepage.h"

#include <QDate>
#include <gtest/gtest.h>

TEST(CodePage, OneByteForEachCharacter)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("DP|12,5\r\n"), "DP|12,5\r\n"},
        {QStringLiteral("Crédit ÉLECTRICITÉ reçues"), "Cr\xE9"
                                                      "dit \xC9LECTRICIT\xC9 re\xE7ues"},
        {QStringLiteral("€ œ Ÿ … ‰"), "\x80 \x9C \x9F \x85 \x89"},
        {QStringLiteral("ÿ\u00A0"), "\xFF\xA0"},
        // Characters the code page lacks: one "?" each, a pair of surrogates being one.
        {QStringLiteral("a\u0100b\u20ACc"), "a?b\x80"
                                            "c"},
        {QString::fromUcs4(U"x\U0001F600y"), "x?y"},
        {QString(QChar(0xD800)) + QLatin1Char('z'), "?z"},
        {QString(QChar(0x81)), "?"},
        {QString(QChar(0)), QByteArray(1, '\0')},
        {QString(), QByteArray()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::ToAnsi(c.text), c.bytes) << qPrintable(c.text);
    const std::pair<char32_t, int> codes[] = {{U'a', 0x61}, {U'é', 0xE9}, {U'€', 0x80},
                                              {U'Ÿ', 0x9F}, {0x81, -1},   {0x100, -1}};
    for (const auto &[c, code] : codes)
        EXPECT_EQ(platform::AnsiCode(c), code) << unsigned(c);
    // Back again, every defined code.
    EXPECT_EQ(platform::FromAnsi("Cr\xE9"
                                 "dit \x80"),
              QStringLiteral("Crédit €"));
}

TEST(StoredDate, ReadFromItsTextOnlyWhenWhole)
{
    using platform::db::DateFromText;
    struct Case {
        const char *text;
        QDate date;
    };
    const Case cases[] = {
        {"2012-03-05", QDate(2012, 3, 5)},
        {"0100-01-01", QDate(100, 1, 1)},
        {"1900-01-01", QDate(1900, 1, 1)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2023-02-29", QDate()},
        {"2012-13-01", QDate()},
        {"0000-01-01", QDate()},
        {"2012-3-05", QDate()},
        {"2012-03-5 ", QDate()},
        {"2012/03/05", QDate()},
        {"2012-0a-05", QDate()},
        {"20120305", QDate()},
        {"", QDate()},
        {"+012-03-05", QDate()},
        {"2012-03-05x", QDate()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DateFromText(QString::fromLatin1(c.text)), c.date) << c.text;
        // The stored bytes: read alike, and judged alike without the date being made.
        EXPECT_EQ(DateFromText(QByteArrayView(c.text)), c.date) << c.text;
        EXPECT_EQ(platform::db::IsDateText(QByteArrayView(c.text)), c.date.isValid()) << c.text;
    }
    EXPECT_EQ(DateFromText(platform::db::DateText(QDate(100, 1, 1))), QDate(100, 1, 1));
}
