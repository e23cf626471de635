// The key filter, the deletion rule and the part counters of the editing engine.
#include "keys_support.h"

#include "genlib/variant.h"

using keystest::Sounds;

// bonkey returns the character a format lets through, upper-cased for M, or an empty text. Beeps
// come only for printable keys the format refuses; control codes and negative keys go silently.
TEST(KeyFilter, WhatEachFormatLetsThrough)
{
    struct Case {
        short key;
        const char *format;
        short pos;
        QString out;
        int beeps;
    };
    const Case cases[] = {
        {97, "m", 0, "a", 0},
        {97, "M", 0, "A", 0},
        {97, "n", 0, "", 1},
        {97, "N", 0, "", 1},
        {97, "H", 0, "", 1},
        {97, "D", 0, "", 1},
        {97, "X", 0, "", 1},
        {46, "N", 0, ".", 0},
        {46, "H", 0, "h", 0},
        {46, "D", 1, "", 1},
        {104, "H", 0, "h", 0},
        {72, "H", 0, "h", 0},
        {104, "N", 0, "", 1},
        {43, "N", 0, "+", 0},
        {45, "H", 0, "-", 0},
        {44, "N", 0, "", 1},
        {53, "X", 0, "5", 0},
        {47, "n", 0, "/", 0},
        {57, "n", 0, "9", 0},
        {32, "n", 0, " ", 0},
        {58, "n", 0, "", 1},
        // accented letters upper-case within the code page; µ and ß have no capital in it
        {233, "M", 0, QString::fromUtf8("É"), 0},
        {233, "m", 0, QString::fromUtf8("é"), 0},
        {181, "M", 0, QString::fromUtf8("µ"), 0},
        {223, "M", 0, QString::fromUtf8("ß"), 0},
        {255, "M", 0, QString::fromUtf8("Ÿ"), 0},
        {126, "m", 0, "~", 0},
        // control characters, the code page's 128..159 among them, go silently
        {8, "m", 0, "", 0},
        {8, "N", 0, "", 0},
        {8, "D", 0, "", 0},
        {13, "M", 0, "", 0},
        {128, "m", 0, "", 0},
        {159, "N", 0, "", 0},
        {-5, "N", 0, "", 0},
        // a character the code page lacks
        {321, "m", 0, "", 0},
        {321, "M", 0, "", 0},
        {321, "n", 0, "", 1},
        {321, "D", 0, "", 1},
        {321, "N", 0, "", 1},
        {321, "H", 0, "", 1},
        // dates: the first digit of day, month and year is limited
        {52, "D", 0, "", 1},
        {51, "D", 0, "3", 0},
        {50, "D", 3, "", 1},
        {49, "D", 3, "1", 0},
        {51, "D", 6, "", 1},
        {50, "D", 6, "2", 0},
        {48, "D", 6, "", 1},
        {57, "D", 1, "9", 0},
        {57, "D", 4, "9", 0},
        {57, "D", 7, "9", 0},
        {57, "D", 8, "9", 0},
        {57, "D", 9, "9", 0},
    };
    // Sounds counts the beeps for the whole table, and take resets the count after each case.
    Sounds sounds;
    genlib::gen lib;
    for (const Case &c : cases) {
        // Copies are made because bonkey takes the key and position as modifiable shorts.
        short key = c.key, pos = c.pos;
        QString format = QString::fromLatin1(c.format);
        EXPECT_EQ(lib.bonkey(key, format, pos), c.out) << c.key << " in " << c.format;
        EXPECT_EQ(sounds.take(), c.beeps) << c.key << " in " << c.format;
    }
}

// effkp deletes the character at pos and then repairs the text. Deleting a point also drops its
// decimals, unless dec is 0. In 12h47, deleting the 4 would leave 7 as the minutes' tens, above 5,
// so the minutes go.
TEST(KeyFilter, DeletionKeepsNumbersAndHoursWhole)
{
    struct Case {
        const char *zone;
        short pos;
        short dec;
        const char *out;
    };
    const Case cases[] = {
        {"12.50", 2, 3, "12"},  {"12.50", 1, 3, "1.50"}, {"12.50", 2, 0, "1250"},
        {"12h47", 3, 3, "12h"}, {"12h45", 3, 3, "12h5"}, {"12h57", 3, 3, "12h"},
        {"12h5", 3, 3, "12h"},  {"12.57", 3, 3, "12.7"}, {"-12.5", 0, 3, "12.5"},
        {"12", 2, 3, "12"},     {"12", 9, 0, "12"},      {"12", -1, 0, "12"},
        {"", 0, 3, ""},
    };
    // A position before the text or past its end, such as -1 or 9 on 12, leaves it unchanged.
    genlib::gen lib;
    for (const Case &c : cases) {
        QString zone = QString::fromLatin1(c.zone);
        short pos = c.pos, dec = c.dec;
        EXPECT_EQ(lib.effkp(zone, pos, dec), QString::fromLatin1(c.out))
            << c.zone << " at " << c.pos << " dec " << c.dec;
    }
}

// fcpoint gives the text before the point or h, with its sign. fcp1 is that text's length, so -123
// counts 4.
TEST(KeyFilter, IntegerAndDecimalParts)
{
    struct Case {
        QVariant in;
        const char *integer;
        short ip;
        short dp;
    };
    const Case cases[] = {
        {QString("-123.45"), "-123", 4, 2}, {QString("1234"), "1234", 4, 0},
        {QString("8h30"), "8", 1, 2},       {QString("1.2h3"), "1", 1, 2},
        {QString("."), "", 0, 0},           {QString(""), "", 0, 0},
        {genlib::Null(), "", 0, 0},         {QVariant(), "", 0, 0},
        {QVariant(12.5), "12", 2, 1},
    };
    genlib::gen lib;
    for (Case c : cases) {
        EXPECT_EQ(lib.fcpoint(c.in), QString::fromLatin1(c.integer)) << qPrintable(c.in.toString());
        EXPECT_EQ(lib.fcp1(c.in), c.ip) << qPrintable(c.in.toString());
        EXPECT_EQ(lib.fcp2(c.in), c.dp) << qPrintable(c.in.toString());
    }
}

// numkp returns a character code to type, 0 to drop the key, or a caret position for a point. It
// marks a sign change with -2 or -1, and it raises lx by one while a sign is present.
TEST(KeyFilter, OldNumericFilter)
{
    struct Case {
        const char *format;
        char key;
        short lx;
        short dx;
        const char *zone;
        short pos;
        short out;
        short lxAfter;
        int beeps;
    };
    const Case cases[] = {
        {"N", '-', 8, 2, "12", 2, -2, 8, 0},    // put a "-" in front
        {"N", '+', 8, 2, "-12", 3, -1, 9, 0},   // remove it; the sign does not count
        {"N", '-', 8, 2, "-12", 3, 0, 9, 0},
        {"N", '+', 8, 2, "12", 2, 0, 8, 0},
        {"N", '0', 8, 2, "12", 0, 0, 8, 0},   // no leading zero, no beep
        {"N", '.', 8, 0, "12", 2, 0, 8, 0},   // no point without decimals, no beep
        {"N", '/', 8, 2, "12", 2, 0, 8, 1},
        {"N", 'a', 8, 2, "12", 2, 0, 8, 1},
        {"N", '5', 8, 2, "12", 2, '5', 8, 0},
        {"N", '.', 8, 2, "12", 2, 3, 8, 0},      // the point: where the caret goes
        {"N", '6', 8, 2, "12345", 5, 0, 8, 1},   // integer part full
        {"N", '.', 8, 2, "12345", 5, 6, 8, 0},
        {"N", '5', 8, 2, "12.34", 5, 0, 8, 1},   // decimals full
        {"N", '.', 8, 2, "12.3", 3, 3, 8, 0},
        {"N", '.', 8, 2, "12.3", 4, 0, 8, 1},
        {"H", '7', 5, 2, "12h", 3, 0, 5, 1},   // minutes tens above 5
        {"H", '5', 5, 2, "12h", 3, '5', 5, 0},
        {"N", '7', 3, 0, "12", 2, '7', 3, 0},
        {"N", '7', 3, 0, "123", 3, 0, 3, 1},
    };
    Sounds sounds;
    genlib::gen lib;
    for (const Case &c : cases) {
        QString format = QString::fromLatin1(c.format), zone = QString::fromLatin1(c.zone);
        // The key is copied into a short, as numkp takes it by reference.
        short key = c.key, lx = c.lx, dx = c.dx, pos = c.pos;
        EXPECT_EQ(lib.numkp(format, key, lx, dx, zone, pos), c.out) << c.key << " on " << c.zone;
        EXPECT_EQ(lx, c.lxAfter) << c.key << " on " << c.zone;
        EXPECT_EQ(sounds.take(), c.beeps) << c.key << " on " << c.zone;
    }
}
