// The printer layout helpers of gen on a surface that records what they draw.
#include "genlib/gen.h"
#include "print_fake_surface.h"

#include <gtest/gtest.h>

namespace {

QVariant V(double d)
{
    return QVariant(d);
}
QVariant T(const char *s)
{
    return QVariant(QString::fromUtf8(s));
}

}   // namespace

TEST(PrintLayout, TextPositionsOnThePageGrid)
{
    genlib::gen g;
    struct Case {
        const char *member;
        double lig, c1, c2;
        double x;
    };
    // Texts of 2 characters: 200 twips wide.
    const Case cases[] = {
        {"pprint", 1, 1, 0, 10},
        {"pprint", 3, 5, 0, 586},
        {"pprintd", 1, 5, 0, 566 - 200},
        {"pprintc", 1, 1, 3, 126},
    };
    for (const Case &c : cases) {
        FakeSurface s;
        // The helpers take every argument as a non-const QVariant reference, so each value must be
        // a named variable rather than a temporary.
        QVariant lig = V(c.lig), a = V(c.c1), b = V(c.c2), text = T("AB");
        if (QByteArray(c.member) == "pprint")
            g.pprint(s, lig, a, text);
        else if (QByteArray(c.member) == "pprintd")
            g.pprintd(s, lig, a, text);
        else
            g.pprintc(s, lig, a, b, text);
        // Each call must draw exactly one text. Otherwise the index below would read out of range,
        // so the test stops here instead.
        ASSERT_EQ(s.texts.size(), 1) << c.member;
        EXPECT_DOUBLE_EQ(s.texts[0].x, c.x) << c.member;
        EXPECT_DOUBLE_EQ(s.texts[0].y, 242 * (c.lig - 1) + 100) << c.member;
        // Every helper leaves the surface's current x at the text's right edge; for the first case
        // that is 10 + 200 = 210.
        EXPECT_DOUBLE_EQ(s.CurrentX(), c.x + 200) << "position left at the end of the text";
    }
}

TEST(PrintLayout, FittedTextsAreCutAndWrittenBack)
{
    genlib::gen g;
    FakeSurface s;
    s.SetFontSize(12);
    QVariant lig = V(1), c1 = V(1), c2 = V(3), text = T("ab");   // span 288 twips
    g.pprintl(s, lig, c1, c2, text);
    EXPECT_EQ(s.texts.last().text, "ab");
    EXPECT_EQ(s.texts.last().size, 12) << "a fitting text keeps the size";
    // The surface's font size is 10 after the call, although it was set to 12 before. The helper
    // leaves its own size in place rather than the caller's.
    EXPECT_EQ(s.FontSize(), 10);

    // The leading blanks are stripped first. At size 8 each character is 50 wide, and the 288-twip
    // span holds 288 / 50 = 5.76 of them. The text is therefore cut to five characters and written
    // back into the caller's variant.
    text = T("  abcdefghij");   // 1000 wide without its blanks: size 8, 50 a character
    g.pprintl(s, lig, c1, c2, text);
    EXPECT_EQ(text.toString(), "abcde");
    EXPECT_EQ(s.texts.last().text, "abcde");
    EXPECT_EQ(s.texts.last().size, 8);
    EXPECT_EQ(s.FontSize(), 10);

    QVariant same = V(1);
    text = T("abc");
    // A span from column 1 to column 1 is empty, so nothing fits and the variant is emptied.
    g.pprintl(s, lig, c1, same, text);
    EXPECT_EQ(text.toString(), "");

    // A dot leader that ends within one dot of the span: "Total" over 1440 twips.
    QVariant c11 = V(11);
    text = T("Total");
    g.pprintp(s, lig, c1, c11, text);
    // Columns 1 to 11 span 10 * 144 = 1440 twips. Nine dots fill it without passing its end.
    EXPECT_EQ(text.toString(), QString("Total") + QString(9, QLatin1Char('.')));
}

TEST(PrintLayout, FillsRulesAndCheckBox)
{
    genlib::gen g;
    {
        FakeSurface s;
        s.SetForeColor(0x123456);
        QVariant l1 = V(1), c1 = V(1), l2 = V(1), c2 = V(3), red = V(0xFF), black = V(0);
        // remplir draws nothing when both lines are the same or the colour is 0, and then it
        // changes no surface setting either.
        g.remplir(s, l1, c1, l2, c2, red);   // one line high: nothing
        QVariant l3 = V(3);
        g.remplir(s, l1, c1, l3, c2, black);   // colour 0: nothing
        EXPECT_TRUE(s.lines.isEmpty());
        EXPECT_TRUE(s.FontTransparent()) << "settings untouched";
        g.remplir(s, l1, c1, l3, c2, red);
        ASSERT_EQ(s.lines.size(), 1);
        EXPECT_TRUE(s.lines[0].box && s.lines[0].filled);
        EXPECT_EQ(s.lines[0].x1, 82);
        EXPECT_EQ(s.lines[0].y2, 242 * 2 + 220);
        // The foreground colour is restored after the fill, but the fill style is left at 1.
        EXPECT_EQ(s.ForeColor(), 0x123456u);
        EXPECT_EQ(s.FillStyle(), 1);
    }
    {
        FakeSurface s;
        QVariant l1 = V(1), c1 = V(1), l2 = V(1), c2 = V(5), no = QVariant(false),
                 yes = QVariant(true), z = V(0), v = V(3), h = V(2), l4 = V(4);
        g.tabl(s, l1, c1, l2, c2, no, yes, yes, yes, z, z, z, z, z, z, z, z);
        EXPECT_TRUE(s.lines.isEmpty()) << "one line table without top border";
        g.tabl(s, l1, c1, l2, c2, yes, no, no, no, z, z, z, z, z, z, z, z);
        EXPECT_EQ(s.lines.size(), 1);
        s.lines.clear();
        // A four-line, five-column table draws six segments, and the draw width is left at 2.
        g.tabl(s, l1, c1, l4, c2, no, yes, yes, yes, v, z, z, z, z, h, z, z);
        EXPECT_EQ(s.lines.size(), 6) << "top edge, 3 borders, one vertical, one horizontal";
        EXPECT_EQ(s.DrawWidth(), 2);
        QVariant bad = T("x");
        // A line number that is not numeric makes tabl throw rather than draw.
        EXPECT_THROW(g.tabl(s, bad, c1, l4, c2, no, yes, yes, yes, v, z, z, z, z, h, z, z),
                     std::exception);
    }
    {
        FakeSurface s;
        // The draw width is set to 7 beforehand to check that casacocher restores it after drawing
        // its 14 segments.
        s.SetDrawWidth(7);
        QVariant l = V(1), c = V(1);
        g.casacocher(s, l, c);
        ASSERT_EQ(s.lines.size(), 14);
        EXPECT_EQ(s.lines[0].x1, 5);
        EXPECT_EQ(s.lines[0].y1, 130);
        EXPECT_EQ(s.lines[13].x1, 142);
        EXPECT_EQ(s.lines[13].y2, 337);
        EXPECT_EQ(s.DrawWidth(), 7);
    }
}

TEST(PrintLayout, FormchainPadsAndCutsColumns)
{
    genlib::gen g;
    FakeSurface s;   // a blank is 100 wide: a column unit is 200
    // Widths are in column units of 200 twips, two blanks each. A column value of 0 or 1 leaves
    // its string untouched, and a total width of zero only concatenates.
    short zero = 0, width = 80, c1 = 3, c2 = 2, c3 = 1, c4 = 0, c5 = 2;
    QString G = "G", D = "D";
    QString s1 = "ab", s2 = "xy", s3 = "long", s4 = "q", s5 = "toolong";
    QString t1 = G, t2 = D, t3 = G, t4 = G, t5 = D;
    EXPECT_EQ(g.formchain(s, zero, c1, t1, s1, c2, t2, s2, c3, t3, s3, c4, t4, s4, c5, t5, s5),
              "abxylongqtoolong");
    const QString line = g.formchain(s, width, c1, t1, s1, c2, t2, s2, c3, t3, s3, c4, t4, s4, c5,
                                     t5, s5);
    // The strings are written back by reference. A width of 3 pads "ab" to 600 twips,
    // left-aligned, and a width of 2 pads "xy" to 400 twips, right-aligned.
    EXPECT_EQ(s1, "ab    ");   // 600 wide, left
    EXPECT_EQ(s2, "  xy");     // 400 wide, right
    EXPECT_EQ(s3, "long");     // width 1 column: unchanged
    EXPECT_EQ(s4, "q");
    EXPECT_EQ(s5, "tool");   // cut, padded on the right whatever its code
    EXPECT_EQ(line, "ab      xylongqtool");
}
