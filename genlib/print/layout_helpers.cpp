// Printer layout helpers of gen: texts, fills, ruled tables and check boxes placed on a page
// grid of columns 144 twips wide and lines 242 twips high, numbered from 1; and formchain, which
// pads the columns of one line of text with blanks.
#include "genlib/gen.h"
#include "genlib/variant.h"
#include "genlib/variant_reading.h"
#include "platform/print/draw_surface.h"
#include "platform/system/number_text.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace genlib {
namespace {

constexpr double ColumnTwips = 144;
constexpr double LineTwips = 242;

// Text origin of column col is 10 twips right of the column's edge: column 3 starts at 144*2+10 =
// 298.
double textX(double col)
{
    return ColumnTwips * (col - 1) + 10;
}
double textY(double lig)
{
    return LineTwips * (lig - 1) + 100;
}
// Rules and fills sit 82 twips into a column: column 1 is at 82, column 2 at 226.
double ruleX(double col)
{
    return ColumnTwips * (col - 1) + 82;
}
double ruleY(double lig)
{
    return LineTwips * (lig - 1) + 220;
}

// The text a variant prints as; nothing for Null.
std::optional<QString> textOf(const QVariant &v)
{
    // Empty gives an empty string rather than nothing, so callers still place the cursor and call
    // Print with it.
    if (IsEmpty(v))
        return QString();
    if (IsNull(v))
        return std::nullopt;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Only these numeric kinds are formatted by NumberText. Other kinds, such as ULongLong,
        // UShort or Bool, reach the default branch and print as toString gives them.
        return platform::NumberText(v.toDouble());
    case QMetaType::QDate:
        // Dates print as dd/mm/yyyy through DateText, and a date with a time loses its time.
        return DateText(v.toDate());
    case QMetaType::QDateTime:
        return DateText(v.toDateTime().date());
    default:
        return v.toString();
    }
}

// Sets the position of a text; a coordinate that is not a number stays where it was.
void placeText(platform::DrawSurface &s, const QVariant &lig, const QVariant &col)
{
    // An Empty coordinate reads as 0 through NumberOf, which gives column 0, i.e. X = 144*(-1)+10
    // = -134.
    if (auto c = NumberOf(col))
        s.SetCurrentX(textX(*c));
    if (auto l = NumberOf(lig))
        s.SetCurrentY(textY(*l));
}

// Cuts a text to the width w: leading blanks first, then at size 8 character by character.
void fitText(platform::DrawSurface &s, QString &text, double w)
{
    // Each stage runs only if the one before it left the text too wide, so a text that already
    // fits keeps its leading blanks and its font size.
    if (s.TextWidth(text) <= w)
        return;
    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead) == QLatin1Char(' '))
        ++lead;
    text.remove(0, lead);
    if (s.TextWidth(text) <= w)
        return;
    // The font stays at size 8 after return; printFitted sets it back to 10 once the text is
    // printed.
    s.SetFontSize(8);
    // The text ends up empty when not even one character fits in w, for instance when w is 0 or
    // negative.
    while (!text.isEmpty() && s.TextWidth(text) > w)
        text.chop(1);
}

// Shared by pprintl and pprintp: the text fitted to c1..c2, with dots when `dots`.
void printFitted(platform::DrawSurface &s, QVariant &lig, QVariant &c1, QVariant &c2,
                 QVariant &texte, bool dots)
{
    std::optional<QString> t = textOf(texte);
    auto a = NumberOf(c1);
    auto b = NumberOf(c2);
    if (t && a && b) {
        // w is the distance between the left edges of the two columns, (b - a) * 144. From column
        // 2 to column 5 it is 432 twips, so column c2 itself is not covered.
        const double w = ColumnTwips * (*b - 1) - ColumnTwips * (*a - 1);
        // The dot is measured in the font in use before fitText may switch to size 8.
        const double dot = s.TextWidth(QStringLiteral("."));
        fitText(s, *t, w);
        if (dots) {
            // A dot is added only while one more still fits, so text plus dots never exceeds w.
            while (s.TextWidth(*t) + dot <= w)
                t->append(QLatin1Char('.'));
        }
        // The cut or dotted text is written back into the caller's texte. A Null text or a
        // non-numeric column leaves texte as it was and skips the fit.
        texte = *t;
    }
    // The text is placed at c1 even when the fit was skipped.
    placeText(s, lig, c1);
    if (t)
        s.Print(*t);
    // The size goes back to 10 in every case, including when nothing was printed.
    s.SetFontSize(10);
}

}   // namespace

// Places and prints the text with no width limit. A Null text only moves the cursor.
void gen::pprint(platform::DrawSurface &obj, QVariant &lig, QVariant &col, QVariant &texte)
{
    placeText(obj, lig, col);
    if (auto t = textOf(texte))
        obj.Print(*t);
}

// Prints the text cut to fit between columns c1 and c2, and writes the cut text back into texte.
void gen::pprintl(platform::DrawSurface &obj, QVariant &lig, QVariant &c1, QVariant &c2,
                  QVariant &texte)
{
    printFitted(obj, lig, c1, c2, texte, false);
}

// Works like pprintl, but pads the fitted text with dots up to the width; texte receives the
// dotted text.
void gen::pprintp(platform::DrawSurface &obj, QVariant &lig, QVariant &c1, QVariant &c2,
                  QVariant &texte)
{
    printFitted(obj, lig, c1, c2, texte, true);
}

void gen::pprintc(platform::DrawSurface &obj, QVariant &lig, QVariant &c1, QVariant &c2,
                  QVariant &texte)
{
    std::optional<QString> t = textOf(texte);
    auto a = NumberOf(c1);
    auto b = NumberOf(c2);
    if (t && a && b) {
        const double xa = ruleX(*a);
        const double xb = ruleX(*b);
        // Centres the text on the midpoint of the rule positions of c1 and c2. With c1 = 1 and c2
        // = 3, xa = 82 and xb = 370, so a text 100 twips wide starts at floor(226 - 50) = 176.
        obj.SetCurrentX(std::floor(xa + (xb - xa) / 2 - obj.TextWidth(*t) / 2));
    }
    // The line uses textY, as the other print helpers do. X is left as it was when the text or
    // either column is not a number.
    if (auto l = NumberOf(lig))
        obj.SetCurrentY(textY(*l));
    if (t)
        obj.Print(*t);
}

void gen::pprintd(platform::DrawSurface &obj, QVariant &lig, QVariant &col, QVariant &texte)
{
    std::optional<QString> t = textOf(texte);
    auto c = NumberOf(col);
    if (t && c)
        obj.SetCurrentX(ColumnTwips * (*c - 1) - 10 - obj.TextWidth(*t));
    if (auto l = NumberOf(lig))
        obj.SetCurrentY(textY(*l));
    if (t)
        obj.Print(*t);
}

void gen::remplir(platform::DrawSurface &obj, QVariant &l1, QVariant &c1, QVariant &l2,
                  QVariant &c2, QVariant &xcolor)
{
    auto a1 = NumberOf(l1), b1 = NumberOf(c1), a2 = NumberOf(l2), b2 = NumberOf(c2);
    auto color = NumberOf(xcolor);
    // Any corner or colour that is not a number skips the fill; Empty ones read as 0 and pass this
    // test.
    if (!a1 || !b1 || !a2 || !b2 || !color)
        return;
    // An area of zero height or zero width, or colour 0, draws nothing.
    if (*a2 == *a1 || *b2 == *b1 || *color == 0)
        return;
    // The colour number is rounded to the nearest integer before it becomes a platform colour.
    const auto fill = platform::Color(std::llround(*color));
    // The box outline is drawn in the fore colour, so that colour is saved and set to the fill
    // colour for the call.
    const platform::Color saved = obj.ForeColor();
    obj.SetFontTransparent(false);
    obj.SetForeColor(fill);
    obj.SetFillStyle(0);
    obj.SetFillColor(fill);
    obj.Line(ruleX(*b1), ruleY(*a1), ruleX(*b2), ruleY(*a2), std::nullopt, platform::LineForm::Box);
    // Fill style and font transparency are set to the fixed values 1 and true, while the fore
    // colour goes back to the saved one.
    obj.SetFillStyle(1);
    obj.SetForeColor(saved);
    obj.SetFontTransparent(true);
}

void gen::tabl(platform::DrawSurface &obj, QVariant &l1, QVariant &c1, QVariant &l2, QVariant &c2,
               QVariant &bh, QVariant &bd, QVariant &bb, QVariant &bg, QVariant &v1, QVariant &v2,
               QVariant &v3, QVariant &v4, QVariant &v5, QVariant &h1, QVariant &h2, QVariant &h3)
{
    // No guard here: a value that cannot be read ends the call with an error.
    auto need = [](const QVariant &v, const char *name) {
        auto n = NumberOf(v);
        if (!n)
            throw std::invalid_argument(std::string("tabl: ") + name + " is not a number");
        return *n;
    };
    // A flag is true for any nonzero number, so both -1 (a true boolean) and 1 draw.
    auto flag = [&need](const QVariant &v, const char *name) { return need(v, name) != 0; };
    const double L1 = need(l1, "l1"), C1 = need(c1, "c1"), L2 = need(l2, "l2");
    const double C2 = need(c2, "c2");
    const double x1 = ruleX(C1), y1 = ruleY(L1), x2 = ruleX(C2), y2 = ruleY(L2);
    // A one-line table (L2 == L1) is only a top rule, drawn when bh is set. When L2 differs from
    // L1, the top rule is drawn whatever bh holds.
    if (!flag(bh, "bh") && L2 == L1)
        return;
    // Draw width 2 stays set after the call returns.
    obj.SetDrawWidth(2);
    obj.Line(x1, y1, x2, y1);
    if (L2 == L1)
        return;
    // The side and bottom flags are read only for a table of more than one line, so on a one-line
    // table a non-numeric bg, bd or bb raises no error.
    if (flag(bg, "bg"))
        obj.Line(x1, y1, x1, y2);
    if (flag(bd, "bd"))
        obj.Line(x2, y1, x2, y2);
    if (flag(bb, "bb"))
        obj.Line(x1, y2, x2, y2);
    // Each of v1..v5 must be a number even when it is unused; a column of 0 or less draws no
    // vertical rule.
    for (const QVariant *v : {&v1, &v2, &v3, &v4, &v5}) {
        const double c = need(*v, "v");
        if (c > 0)
            obj.Line(ruleX(c), y1, ruleX(c), y2);
    }
    // Each of h1..h3 must be a number; a line of 0 or less draws no inner horizontal rule.
    for (const QVariant *h : {&h1, &h2, &h3}) {
        const double l = need(*h, "h");
        if (l > 0)
            obj.Line(x1, ruleY(l), x2, ruleY(l));
    }
}

void gen::casacocher(platform::DrawSurface &nobj, QVariant &l1, QVariant &c1)
{
    auto l = NumberOf(l1);
    auto c = NumberOf(c1);
    if (!l || !c)
        return;
    // The box origin is 5 twips into the column and 130 twips below the line's edge.
    const double X = ColumnTwips * (*c - 1) + 5;
    const double Y = LineTwips * (*l - 1) + 130;
    // Each row is one stroke, from (X+s[0], Y+s[1]) to (X+s[2], Y+s[3]).
    static constexpr double strokes[14][4] = {
        {0, 0, 125, 0},      {0, 1, 125, 1},      {0, 190, 125, 190}, {0, 191, 125, 191},
        {0, 0, 0, 191},      {3, 195, 128, 195},  {6, 199, 131, 199}, {9, 203, 134, 203},
        {12, 207, 137, 207}, {125, 0, 125, 191},  {128, 4, 128, 195}, {131, 8, 131, 199},
        {134, 12, 134, 203}, {137, 16, 137, 207},
    };
    // The draw width is saved and restored around the strokes, unlike tabl, which leaves it at 2.
    const int saved = nobj.DrawWidth();
    nobj.SetDrawWidth(2);
    for (const auto &s : strokes)
        nobj.Line(X + s[0], Y + s[1], X + s[2], Y + s[3]);
    nobj.SetDrawWidth(saved);
}

QString gen::formchain(platform::DrawSurface &obj, short &largeur, short &c1, QString &t1,
                       QString &s1, short &c2, QString &t2, QString &s2, short &c3, QString &t3,
                       QString &s3, short &c4, QString &t4, QString &s4, short &c5, QString &t5,
                       QString &s5)
{
    // Widths are measured in the surface's current font, so the columns line up only when the line
    // is printed in that font.
    const double blank = obj.TextWidth(QStringLiteral(" "));
    const double unit = 2 * blank;
    // With largeur 0 or less, the five texts are joined unchanged.
    if (largeur > 0) {
        struct Column {
            short width;
            const QString &code;
            QString &text;
        };
        Column cols[5] = {{c1, t1, s1}, {c2, t2, s2}, {c3, t3, s3}, {c4, t4, s4}, {c5, t5, s5}};
        // All five widths are measured before any text is changed.
        double measured[5];
        for (int k = 0; k < 5; ++k)
            measured[k] = obj.TextWidth(cols[k].text);
        for (int k = 0; k < 5; ++k) {
            const double W = cols[k].width * unit;
            QString &s = cols[k].text;
            double w = measured[k];
            // A column width of 1 or less (W <= unit) leaves its text as it is; for example, c = 1
            // gives W = unit.
            if (W <= unit)
                continue;
            // A text that is too wide loses characters from its end until it fits, then gets
            // blanks up to W whatever its code.
            if (w > W) {
                while (w > W && !s.isEmpty()) {
                    s.chop(1);
                    w = obj.TextWidth(s);
                }
                // Blanks are added while one more fits. With W = 4 blanks and w = 1.5 blanks, two
                // blanks are added and w reaches 3.5. The blank > 0 test keeps a zero-width blank
                // from looping forever.
                for (; blank > 0 && w <= W - blank; w += blank)
                    s.append(QLatin1Char(' '));
            } else {
                // Code "G" pads on the right, keeping the text on the left; any other code pads on
                // the left, which right-aligns it.
                const bool left = cols[k].code == QLatin1String("G");
                for (; blank > 0 && w <= W - blank; w += blank) {
                    if (left)
                        s.append(QLatin1Char(' '));
                    else
                        s.prepend(QLatin1Char(' '));
                }
            }
        }
    }
    // s1..s5 are changed in place through the references, so the caller also sees the padded
    // columns.
    return s1 + s2 + s3 + s4 + s5;
}

}   // namespace genlib
