// The receipts file: how it is split into lines and fields, how its amounts, numbers and dates
// read, and the check pass against the dossier's chart and working year.
#include "app/money.h"
#include "exchange/receipts_check.h"
#include "exchange/receipts_csv.h"
#include "platform/system/codepage.h"
#include "support/dossier_fixture.h"

#include <gtest/gtest.h>

namespace {

using exchange::ReceiptsReadStatus;
using exchange::UnreadableBytes;

QStringList Fields(const exchange::ReceiptsFile &f, std::size_t line)
{
    return line < f.lines.size() ? f.lines[line].fields : QStringList{"<no line>"};
}

TEST(ReceiptsReader, EveryLineEndGivesTheSameLinesAndALastLineWithoutEndIsKept)
{
    const QStringList first{"a", "b,c", "", "d"};
    const QStringList second{"e"};
    for (const char *text : {"T\r\na;b,c;;d\r\ne\r\n", "T\na;b,c;;d\ne\n", "T\ra;b,c;;d\re\r",
                             "T\r\na;b,c;;d\r\ne", "T\na;b,c;;d;\ne;"}) {
        SCOPED_TRACE(QByteArray(text).toPercentEncoding().toStdString());
        const auto f = exchange::SplitReceipts(text, 1);
        ASSERT_EQ(f.status, ReceiptsReadStatus::Read);
        ASSERT_EQ(f.lines.size(), 2u);
        EXPECT_EQ(Fields(f, 0), first);
        EXPECT_EQ(Fields(f, 1), second);
    }
}

TEST(ReceiptsReader, ControlCharactersQuotesAndCodePageBytesAreData)
{
    // A TAB in the title line does not end it; quotes do not protect a ";".
    const auto f = exchange::SplitReceipts("ti\ttle\r\n\"x;y\";caf\xe9\t\x80\r\n", 1);
    ASSERT_EQ(f.status, ReceiptsReadStatus::Read);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(Fields(f, 0), (QStringList{"\"x", "y\"", QString::fromUtf8("café\t€")}));
}

TEST(ReceiptsReader, EmptyFilesAndFilesOfTitleLinesOnly)
{
    struct Case {
        QByteArray bytes;
        int titleLines;
        ReceiptsReadStatus status;
        std::size_t lines;
    };
    const Case cases[] = {
        {"", 0, ReceiptsReadStatus::EmptyFile, 0},
        {"a", 0, ReceiptsReadStatus::EmptyFile, 0},
        {"ab", 0, ReceiptsReadStatus::Read, 1},
        {"t1\r\nt2\r\n", 2, ReceiptsReadStatus::OnlyTitleLines, 0},
        {"t1\r\nt2", 2, ReceiptsReadStatus::OnlyTitleLines, 0},
        {"t1\r\nt2\r\nx", 2, ReceiptsReadStatus::Read, 1},
        {"x;1\r\ny;2\r\n", 0, ReceiptsReadStatus::Read, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toPercentEncoding().toStdString());
        const auto f = exchange::SplitReceipts(c.bytes, c.titleLines);
        EXPECT_EQ(f.status, c.status);
        EXPECT_EQ(f.lines.size(), c.lines);
    }
    EXPECT_EQ(exchange::ReceiptsReadMessage(ReceiptsReadStatus::EmptyFile), "Fichier vide !");
    EXPECT_EQ(exchange::ReceiptsReadMessage(ReceiptsReadStatus::OnlyTitleLines),
              "le fichier ne contient que des lignes de titre !");
}

// Amounts as spreadsheets write them, each read from a file in the code page and from one in
// UTF-8 (the narrow no-break space only there: the code page has none): blanks of every kind
// stand around the number and between its thousands, a currency after the number; a field that
// holds anything more, a blank elsewhere included, is no amount.
TEST(ReceiptsReader, AmountsReadToExactCents)
{
    const QString nbsp(QChar(0x00A0));
    const QString narrow(QChar(0x202F));
    struct Case {
        QString text;
        bool inCents;
        std::optional<qint64> cents;   // nothing: not an amount
    };
    const Case cases[] = {
        {"12,50", false, 1250},
        {"12.50", false, 1250},
        {" 12.5 EUR", false, 1250},
        {"-3.1", false, -310},
        {"", false, 0},
        {"0.005", false, 1},
        {"-0.005", false, -1},
        {"0.0049", false, 0},
        {"1250", true, 1250},
        {"1250,4", true, 1250},
        {"167772.17", false, 16777217},
        {"12345678901234.99", false, 1234567890123499},
        {"9999999999999999999", false, std::nullopt},
        // Thousands blanks.
        {"1 250,00", false, 125000},
        {"1" + nbsp + "250,00", false, 125000},
        {"1" + narrow + "250,00", false, 125000},
        {"12" + narrow + "345" + narrow + "678,90", false, 1234567890},
        {"- 1 250,5", false, -125050},
        {"+7", false, 700},
        {",50", false, 50},
        {"12,", false, 1200},
        {"   ", false, 0},
        {"1 250,00 €", false, 125000},
        {"1250,00" + nbsp + "€", false, 125000},
        {"10 eur", false, 1000},
        {"1 250", true, 1250},
        {"125" + nbsp + "000", true, 125000},
        {"-1 250", false, -125000},
        {"12 345 678,90", false, 1234567890},
        {"1" + nbsp + "250" + narrow + "000", false, 125000000},
        // A blank that stands between no groups of three digits is a slip, never ignored:
        // "10 50" is not 1 050,00.
        {"10 50", false, std::nullopt},
        {"1 25,00", false, std::nullopt},
        {"12 5", false, std::nullopt},
        {"1 2500", false, std::nullopt},
        {"1250 000", false, std::nullopt},
        {"1  250", false, std::nullopt},
        {"1 250,0 0", false, std::nullopt},
        {"10" + narrow + "50", false, std::nullopt},
        {"1250 00", true, std::nullopt},
        // More than a number: the whole field is a fault, never the number it begins with.
        {"abc", false, std::nullopt},
        {"12a,50", false, std::nullopt},
        {"1.250,00", false, std::nullopt},
        {"1,2,3", false, std::nullopt},
        {"10-5", false, std::nullopt},
        {"-+10", false, std::nullopt},
        {"€12", false, std::nullopt},
        {"12 € 50", false, std::nullopt},
        {"EUR", false, std::nullopt},
        {"-", false, std::nullopt},
        {"12x", true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + (c.inCents ? " in cents" : ""));
        EXPECT_EQ(app::FileAmountCents(c.text, c.inCents), c.cents);
        const QByteArray line = "T\r\nx;";
        std::vector<QByteArray> files{line + c.text.toUtf8() + ";y\r\n"};
        if (!c.text.contains(narrow))
            files.push_back(line + platform::ToAnsi(c.text) + ";y\r\n");
        for (const QByteArray &bytes : files) {
            const auto f = exchange::SplitReceipts(bytes, 1);
            ASSERT_EQ(f.lines.size(), 1u);
            EXPECT_EQ(app::FileAmountCents(f.lines[0].Field(2), c.inCents), c.cents)
                << bytes.toPercentEncoding().toStdString();
        }
    }
}

// A file saved in UTF-8, with or without its byte-order mark, gives its accented letters and its
// no-break spaces whole; a file in the code page reads as before.
TEST(ReceiptsReader, Utf8FilesAreReadAsUtf8AndOthersInTheCodePage)
{
    const QString title = QString::fromUtf8("Libellé;Crédit");
    const QStringList fields{QString::fromUtf8("Hélène Dupont, réglé"),
                             QString::fromUtf8("1\u00A0250,00\u00A0€")};
    const QString text = title + "\r\n" + fields.join(u';') + "\r\n";
    const QByteArray utf8 = text.toUtf8();
    for (const QByteArray &bytes : {utf8, "\xEF\xBB\xBF" + utf8, platform::ToAnsi(text)}) {
        SCOPED_TRACE(bytes.left(6).toPercentEncoding().toStdString());
        const auto f = exchange::SplitReceipts(bytes, 1);
        ASSERT_EQ(f.status, ReceiptsReadStatus::Read);
        EXPECT_EQ(Fields(f, 0), fields);
        EXPECT_EQ(app::FileAmountCents(f.lines[0].Field(2), false), 125000);
        // With no title line the first field starts after the byte-order mark.
        EXPECT_EQ(exchange::SplitReceipts(bytes, 0).lines[0].Field(1),
                  QString::fromUtf8("Libellé"));
    }
}

// A file in UTF-8 that holds one byte of another encoding is read as UTF-8 all the same, and the
// line that holds the byte is marked with its number in the file; a file without any UTF-8
// sequence is read in the code page, and no line of it is marked.
TEST(ReceiptsReader, AUtf8FileWithABadByteStaysUtf8AndMarksItsLine)
{
    const QByteArray utf8 = "\xEF\xBB\xBFLibell\xC3\xA9\r\n"   // line 1: the title
                            "R\xC3\xA9gl\xC3\xA9;1\r\n"
                            "Caf\xE9;2\r\n"   // a byte of the code page
                            "H\xC3\xA9l\xC3\xA8ne;3\r\n"
                            "\xC3;4\r\n";   // a sequence cut short
    const auto f = exchange::SplitReceipts(utf8, 1);
    ASSERT_EQ(f.lines.size(), 4u);
    EXPECT_EQ(Fields(f, 0), (QStringList{QString::fromUtf8("Réglé"), "1"}));
    EXPECT_EQ(Fields(f, 1), (QStringList{"Caf" + QString(QChar::ReplacementCharacter), "2"}));
    EXPECT_EQ(Fields(f, 2), (QStringList{QString::fromUtf8("Hélène"), "3"}));
    std::vector<std::pair<int, bool>> marks;
    for (const exchange::ReceiptsFileLine &line : f.lines)
        marks.emplace_back(line.fileLine, line.badBytes == UnreadableBytes::NotUtf8);
    EXPECT_EQ(marks,
              (std::vector<std::pair<int, bool>>{{2, false}, {3, true}, {4, false}, {5, true}}));

    const auto page = exchange::SplitReceipts("Libell\xE9\r\nR\xE9gl\xE9;1\r\n\xC9t\xE9;2\r\n", 1);
    ASSERT_EQ(page.lines.size(), 2u);
    EXPECT_EQ(Fields(page, 0), (QStringList{QString::fromUtf8("Réglé"), "1"}));
    EXPECT_EQ(Fields(page, 1), (QStringList{QString::fromUtf8("Été"), "2"}));
    EXPECT_EQ(page.lines[0].badBytes, UnreadableBytes::None);
    EXPECT_EQ(page.lines[1].badBytes, UnreadableBytes::None);
    EXPECT_EQ(page.lines[1].fileLine, 3);
}

// Which encoding a line's bytes are read in, around the bytes that decide it. 0xC0 and 0xC1 lead
// no UTF-8 sequence (they would only write overlong forms): "À»" and "Á»" of the code page keep
// the file in the code page. In the code page, the five codes it leaves undefined mark their
// line as bytes that are no UTF-8 do in a UTF-8 file; their neighbours are letters.
TEST(ReceiptsReader, TheBytesThatDecideTheEncodingAndTheUnreadableOnes)
{
    const QChar unreadable = QChar::ReplacementCharacter;
    struct Case {
        QByteArray bytes;   // a label, between two plain lines of the code page
        QString label;
        UnreadableBytes mark;
    };
    const Case cases[] = {
        {"Caf\xC0\xBB", QString::fromUtf8("CafÀ»"), UnreadableBytes::None},
        {"Caf\xC1\xBB", QString::fromUtf8("CafÁ»"), UnreadableBytes::None},
        {"Caf\xC3\xA9", QString::fromUtf8("Café"), UnreadableBytes::None},   // UTF-8
        {"Caf\xC3\xA9\xE9", QString::fromUtf8("Café") + unreadable, UnreadableBytes::NotUtf8},
        {"\x80\x8E\x9C\x9F", QString::fromUtf8("€ŽœŸ"), UnreadableBytes::None},
        {"a\x81", QString("a") + unreadable, UnreadableBytes::NotInCodePage},
        {"a\x8D", QString("a") + unreadable, UnreadableBytes::NotInCodePage},
        {"a\x8F", QString("a") + unreadable, UnreadableBytes::NotInCodePage},
        {"a\x90", QString("a") + unreadable, UnreadableBytes::NotInCodePage},
        {"a\x9D", QString("a") + unreadable, UnreadableBytes::NotInCodePage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toPercentEncoding().toStdString());
        const auto f = exchange::SplitReceipts("Libelle\r\nEte;1\r\n" + c.bytes + ";2\r\nx;3\r\n",
                                               1);
        ASSERT_EQ(f.lines.size(), 3u);
        EXPECT_EQ(f.lines[1].Field(1), c.label);
        EXPECT_EQ(f.lines[1].badBytes, c.mark);
        EXPECT_EQ(f.lines[0].badBytes, UnreadableBytes::None);
        EXPECT_EQ(f.lines[2].badBytes, UnreadableBytes::None);
    }
}

TEST(ReceiptsReader, NumbersRoundHalvesToEven)
{
    const std::pair<const char *, qint64> cases[] = {
        {"7", 7}, {" 12x", 12}, {"2.5", 2}, {"3.5", 4}, {"3.51", 4}, {"", 0}, {"-1.5", -2}};
    for (const auto &[text, n] : cases)
        EXPECT_EQ(exchange::FileNumber(text), n) << text;
    EXPECT_EQ(exchange::FileNumber("9999999999999999999"), std::nullopt);
}

TEST(ReceiptsReader, DatesAreYearMonthDayOrNothing)
{
    const std::pair<const char *, QDate> cases[] = {
        {"20120315", QDate(2012, 3, 15)},
        {"20120315 extra", QDate(2012, 3, 15)},
        {"2012031", QDate()},
        {"20120015", QDate()},
        {"20120230", QDate()},
        {"20121301", QDate()},
        {"2012-3-1", QDate()},
        {"00000101", QDate()},
        {"", QDate()},
        {"19000101", QDate()},
        {"19000315", QDate(1900, 3, 15)},
    };
    for (const auto &[text, date] : cases) {
        const auto got = exchange::ParseFileDate(text);
        EXPECT_EQ(got.value_or(QDate()), date) << text;
    }
    // The extraction and invoice dates: any date of the year 1900 is one the file does not give.
    const std::pair<const char *, QDate> replaceable[] = {
        {"20120315", QDate(2012, 3, 15)}, {"19000315", QDate()}, {"19001231", QDate()},
        {"19010101", QDate(1901, 1, 1)},  {"2012031", QDate()},
    };
    for (const auto &[text, date] : replaceable) {
        const auto got = exchange::ParseOptionalFileDate(text);
        EXPECT_EQ(got.value_or(QDate()), date) << text;
    }
}

TEST(ReceiptsReader, ATwiceNamedColumnServesTheFirstField)
{
    exchange::ReceiptsLayout layout;
    layout.label = 5;   // the account's column
    layout.piece = 3;   // the line number's column: read anyway
    layout.debit = 0;
    const auto served = exchange::ServedLayout(layout);
    EXPECT_EQ(served.account, 5);
    EXPECT_EQ(served.label, 0);
    EXPECT_EQ(served.piece, 3);
    EXPECT_EQ(served.line, 3);
    EXPECT_EQ(served.debit, 0);
}

// The check pass on the dossier D1, working year January to December 2012.
class ReceiptsCheckPass : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        AddChartAccount("99990001", "9");
        AddChartAccount("99990002", "9");
        AddChartAccount("99990009", "1");
    }

    static void AddChartAccount(const char *number, const char *level)
    {
        testsupport::AccountSpec a;
        a.numcp = number;
        a.pcniv = level;
        testsupport::AddAccount(*app::St().RsPlancpt, a);
    }

    // One line in the default layout.
    static QString Line(const QString &piece, const QString &line, const QString &account,
                        const QString &debit, const QString &credit,
                        const QString &payment = "20120310", const QString &code = "3")
    {
        return QStringList{"RC",  piece,          line,      "20120401", account,
                           "F12", "Dupont, Jean", debit,     credit,     payment,
                           code,  "Virement",     "20120301"}
            .join(u';');
    }

    static exchange::ReceiptsCheck Check(const QStringList &lines,
                                         const exchange::ReceiptsLayout &layout = {})
    {
        const QByteArray bytes = platform::ToAnsi("t1\r\nt2\r\n" + lines.join("\r\n") + "\r\n");
        const auto file = exchange::SplitReceipts(bytes, layout.titleLines);
        EXPECT_EQ(file.status, ReceiptsReadStatus::Read);
        return exchange::CheckReceipts(file.lines, layout);
    }
};

TEST_F(ReceiptsCheckPass, ACleanFilePassesWithItsFieldsRead)
{
    const auto c = Check(
        {Line("1", "1", "99990001", "100,00", ""), Line("1", "2", "99990002", "", "100.00"),
         Line("2", "1", "99990001", "12.5", ""), Line("2", "2", "99990002", "", "12,50")});
    EXPECT_TRUE(c.Passed());
    ASSERT_EQ(c.lines.size(), 4u);
    ASSERT_EQ(c.pieces.size(), 2u);
    EXPECT_EQ(c.pieces[1].firstLine, 2u);
    const exchange::CheckedReceipt &r = c.lines[0];
    EXPECT_EQ(r.piece, 1);
    EXPECT_EQ(r.lineNumber, 1);
    EXPECT_EQ(r.debitCents, 10000);
    EXPECT_EQ(r.label, "Dupont, Jean");   // commas stay in texts
    EXPECT_EQ(r.reference, "F12");
    EXPECT_EQ(r.method, 3);
    EXPECT_EQ(r.paymentDate, QDate(2012, 3, 10));
    EXPECT_EQ(r.invoiceDate, QDate(2012, 3, 1));
    EXPECT_EQ(r.extractionDate, QDate(2012, 4, 1));
    EXPECT_EQ(r.faults, 0u);
    EXPECT_EQ(c.badMethodCount, 0);
}

TEST_F(ReceiptsCheckPass, EachKindOfFaultIsCountedAndMarked)
{
    using namespace exchange;
    struct Case {
        const char *what;
        QStringList lines;
        int exchange::ReceiptsCheck::*counter;
        int count;
        unsigned fault;   // on the first line
        bool passes;
    };
    const Case cases[] = {
        {"unknown account",
         {Line("1", "1", "12345678", "5", ""), Line("1", "2", "99990002", "", "5")},
         &exchange::ReceiptsCheck::badAccountCount,
         1,
         BadAccount,
         false},
        {"account at another level",
         {Line("1", "1", "99990009", "5", ""), Line("1", "2", "99990002", "", "5")},
         &exchange::ReceiptsCheck::badAccountCount,
         1,
         BadAccount,
         false},
        {"both sides",
         {Line("1", "1", "99990001", "5", "5")},
         &exchange::ReceiptsCheck::badAmountCount,
         1,
         BadAmount,
         false},
        {"no side",
         {Line("1", "1", "99990001", "", "0,00")},
         &exchange::ReceiptsCheck::badAmountCount,
         1,
         BadAmount,
         false},
        {"negative amount",
         {Line("1", "1", "99990001", "-5", ""), Line("1", "2", "99990002", "", "-5")},
         &exchange::ReceiptsCheck::badAmountCount,
         2,
         BadAmount,
         false},
        {"unbalanced by a cent",
         {Line("1", "1", "99990001", "100.00", ""), Line("1", "2", "99990002", "", "99.99")},
         &exchange::ReceiptsCheck::unbalancedCount,
         1,
         Unbalanced,
         false},
        {"payment date of 7 characters",
         {Line("1", "1", "99990001", "5", "", "2012031"),
          Line("1", "2", "99990002", "", "5", "2012031")},
         &exchange::ReceiptsCheck::badPaymentDateCount,
         2,
         BadPaymentDate,
         false},
        {"30 February",
         {Line("1", "1", "99990001", "5", "", "20120230"),
          Line("1", "2", "99990002", "", "5", "20120230")},
         &exchange::ReceiptsCheck::badPaymentDateCount,
         2,
         BadPaymentDate,
         false},
        {"payment dates differ by a trailing blank",
         {Line("1", "1", "99990001", "5", "", "20120310"),
          Line("1", "2", "99990002", "", "5", "20120310 ")},
         &exchange::ReceiptsCheck::mixedDateCount,
         1,
         0,
         false},
        {"unknown payment code does not block",
         {Line("1", "1", "99990001", "5", "", "20120310", "X"),
          Line("1", "2", "99990002", "", "5", "20120310", "3 ")},
         &exchange::ReceiptsCheck::badMethodCount,
         2,
         BadMethod,
         true},
        {"one line number twice",
         {Line("1", "1", "99990001", "5", ""), Line("1", "1", "99990002", "", "5")},
         &exchange::ReceiptsCheck::repeatedLineCount,
         1,
         0,
         false},
        {"an amount that holds more than a number",
         {Line("1", "1", "99990001", "12a,50", ""), Line("1", "2", "99990002", "", "5"),
          Line("1", "3", "99990001", "5", "")},
         &exchange::ReceiptsCheck::badAmountCount,
         1,
         BadAmount,
         false},
        {"a line number beyond 32 bits",
         {Line("1", "999999999999", "99990001", "5", ""), Line("1", "2", "99990002", "", "5")},
         &exchange::ReceiptsCheck::badNumberCount,
         1,
         BadLineNumber,
         false},
        {"a piece number beyond 32 bits",
         {Line("4294967297", "1", "99990001", "5", ""),
          Line("4294967297", "2", "99990002", "", "5")},
         &exchange::ReceiptsCheck::badNumberCount,
         2,
         BadPieceNumber,
         false},
        {"a negative line number",
         {Line("1", "-1", "99990001", "5", ""), Line("1", "2", "99990002", "", "5")},
         &exchange::ReceiptsCheck::badNumberCount,
         1,
         BadLineNumber,
         false},
        {"a negative piece number",
         {Line("-1", "1", "99990001", "5", ""), Line("-1", "2", "99990002", "", "5")},
         &exchange::ReceiptsCheck::badNumberCount,
         2,
         BadPieceNumber,
         false},
        {"the largest line number",
         {Line("1", "2147483647", "99990001", "5", ""), Line("1", "2", "99990002", "", "5")},
         &exchange::ReceiptsCheck::badNumberCount,
         0,
         0,
         true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const exchange::ReceiptsCheck c = Check(k.lines);
        EXPECT_EQ(c.*k.counter, k.count);
        ASSERT_FALSE(c.lines.empty());
        EXPECT_EQ(c.lines[0].faults, k.fault);
        EXPECT_EQ(c.Passed(), k.passes);
        // Every other counter stays at zero.
        int others = c.badAccountCount + c.badPaymentDateCount + c.badAmountCount + c.badMethodCount
                     + c.unbalancedCount + c.mixedDateCount + c.repeatedLineCount + c.badNumberCount
                     + c.badBytesCount;
        EXPECT_EQ(others - c.*k.counter, 0);
    }
    // The counts the window does not show are told in a message.
    EXPECT_EQ(
        CheckMessage(Check(
            {Line("1", "1", "99990001", "5", ""), Line("1", "1", "99990002", "", "5"),
             Line("2", "999999999999", "99990001", "5", ""), Line("2", "2", "99990002", "", "5"),
             Line("3", "-1", "99990001", "5", ""), Line("3", "2", "99990002", "", "5")})),
        "Bloquent l'importation (lignes marquées en rouge dans la colonne Jnal) :\n"
        "- Numéros de ligne en double dans une pièce : 1 ligne(s).\n"
        "- Numéros de pièce ou de ligne négatifs ou trop grands : 2 ligne(s).");
}

// A label or a reference longer than its entry field is cut to the field's width and told, and
// the file still passes; an account longer than its field blocks (cut, it would name another
// account), even when its first characters name one of the chart.
TEST_F(ReceiptsCheckPass, TextsLongerThanTheirFieldAreCutAndToldAndLongAccountsBlock)
{
    AddChartAccount("999900011", "9");
    const QString label = QString::fromUtf8("Séances rééducation Hélène Bézier");
    ASSERT_EQ(label.size(), 33);
    QStringList first = Line("1", "1", "99990001", "5", "").split(u';');
    first[5] = "FACT-2012-0042";
    first[6] = label;
    QStringList second = Line("1", "2", "99990002", "", "5").split(u';');
    second[6] = label;
    const auto c = Check({first.join(u';'), second.join(u';')});
    EXPECT_TRUE(c.Passed());
    ASSERT_EQ(c.lines.size(), 2u);
    EXPECT_EQ(c.lines[0].label, label.left(30));
    EXPECT_EQ(c.lines[0].reference, "FACT-2012-");
    EXPECT_EQ(c.lines[0].faults, unsigned(exchange::CutLabel | exchange::CutReference));
    EXPECT_EQ(c.lines[1].faults, unsigned(exchange::CutLabel));
    EXPECT_EQ(exchange::CheckMessage(c),
              "Avertissements, qui ne bloquent pas l'importation :\n"
              "- Libellés de plus de 30 caractères, coupés à 30 : 2 ligne(s).\n"
              "- Références de plus de 10 caractères, coupées à 10 : 1 ligne(s).");

    const auto account = Check(
        {Line("1", "1", "9999000112", "5", ""), Line("1", "2", "99990002", "", "5")});
    EXPECT_EQ(account.badAccountCount, 1);
    EXPECT_EQ(account.lines[0].account, "9999000112");   // shown as written
    EXPECT_FALSE(account.Passed());
}

// A label or a reference is cut only when it is longer than its field (30 and 10 characters),
// and a character written in two UTF-16 units (an emoji) is kept whole or left out whole.
TEST_F(ReceiptsCheckPass, TextsAreCutOnlyBeyondTheirFieldAndNeverInsideACharacter)
{
    using namespace exchange;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    ASSERT_EQ(emoji.size(), 2);
    const auto text = [](qsizetype n) { return QString(n, u'x'); };
    struct Case {
        const char *what;
        QString label, reference;
        QString labelRead, referenceRead;
        unsigned faults;
    };
    const Case cases[] = {
        {"one below the field", text(29), text(9), text(29), text(9), 0},
        {"the field's width", text(30), text(10), text(30), text(10), 0},
        {"one beyond", text(31), text(11), text(30), text(10), CutLabel | CutReference},
        {"an emoji across the cut", text(29) + emoji, text(9) + emoji, text(29), text(9),
         CutLabel | CutReference},
        {"an emoji that ends the field", text(28) + emoji, text(8) + emoji, text(28) + emoji,
         text(8) + emoji, 0},
        {"an emoji that ends the field, then more", text(28) + emoji + "y", text(8) + emoji + "y",
         text(28) + emoji, text(8) + emoji, CutLabel | CutReference},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        QStringList first = Line("1", "1", "99990001", "5", "").split(u';');
        first[5] = k.reference;
        first[6] = k.label;
        // In UTF-8: the code page has no emoji.
        const QString text = "t1\r\nt2\r\n" + first.join(u';') + "\r\n"
                             + Line("1", "2", "99990002", "", "5") + "\r\n";
        const auto c = CheckReceipts(SplitReceipts(text.toUtf8(), 2).lines, ReceiptsLayout{});
        ASSERT_EQ(c.lines.size(), 2u);
        EXPECT_EQ(c.lines[0].label, k.labelRead);
        EXPECT_EQ(c.lines[0].reference, k.referenceRead);
        EXPECT_EQ(c.lines[0].faults, k.faults);
        EXPECT_EQ(c.cutLabelCount + c.cutReferenceCount, k.faults ? 2 : 0);
        EXPECT_EQ(CheckMessage(c).isEmpty(), k.faults == 0);
        EXPECT_TRUE(c.Passed());
    }
}

// The line numbers the books cannot hold, around their bounds: a number of more than 18 digits
// (which the file's reader cannot give) and -1 in a file that numbers its lines from 0 both block,
// though shifted by the file's numbering they would read as the line 0 of the books.
TEST_F(ReceiptsCheckPass, LineNumbersAreCheckedAsTheFileWritesThem)
{
    using namespace exchange;
    struct Case {
        const char *what;
        const char *first, *second;   // the line numbers of the piece's two lines
        unsigned secondFaults;
        qint64 secondNumber;   // as the books would keep it
    };
    const Case cases[] = {
        {"numbered from 1", "1", "2", 0, 2},
        {"numbered from 0", "0", "1", 0, 2},
        {"-1 after 0", "0", "-1", BadLineNumber, 0},
        {"19 digits", "1", "1234567890123456789", BadLineNumber, 0},
        {"19 digits after 0", "0", "1234567890123456789", BadLineNumber, 1},
        {"18 digits", "1", "123456789012345678", BadLineNumber, 123456789012345678},
        {"the largest after 0", "0", "2147483646", 0, 2147483647},
        {"beyond the largest after 0", "0", "2147483647", BadLineNumber, 2147483648},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const auto c = Check(
            {Line("1", k.first, "99990001", "5", ""), Line("1", k.second, "99990002", "", "5")});
        ASSERT_EQ(c.lines.size(), 2u);
        EXPECT_EQ(c.lines[0].faults, 0u);
        EXPECT_EQ(c.lines[1].faults, k.secondFaults);
        EXPECT_EQ(c.lines[1].lineNumber, k.secondNumber);
        EXPECT_EQ(c.badNumberCount, k.secondFaults ? 1 : 0);
        EXPECT_EQ(c.Passed(), k.secondFaults == 0);
    }
}

// Each line that holds bytes its file's encoding gives no character blocks the import, and the
// message names it by its number in the file: bytes that are no UTF-8 in a UTF-8 file, or a code
// the code page leaves undefined in a code-page file.
TEST_F(ReceiptsCheckPass, LinesWithUnreadableBytesBlockAndAreNamed)
{
    const QString label = QString::fromUtf8("Réglé");
    const QString text = "t1\r\nt2\r\n" + Line("1", "1", "99990001", "5", "") + "\r\n"
                         + Line("1", "2", "99990002", "", "5") + "\r\n";
    QByteArray utf8 = QString(text).replace("Dupont, Jean", label).toUtf8();
    utf8.replace("R\xC3\xA9gl\xC3\xA9;5", "R\xE9gl\xE9;5");   // the first line's
    QByteArray codePage = platform::ToAnsi(QString(text).replace("Dupont, Jean", label));
    codePage.replace("R\xE9gl\xE9;5", "R\xE9gl\x90;5");
    const std::pair<QByteArray, const char *> files[] = {
        {utf8, "UTF-8 non valide"}, {codePage, "codes non définis en Windows-1252"}};
    for (const auto &[bytes, why] : files) {
        SCOPED_TRACE(why);
        const auto file = exchange::SplitReceipts(bytes, 2);
        const auto c = exchange::CheckReceipts(file.lines, exchange::ReceiptsLayout{});
        EXPECT_FALSE(c.Passed());
        EXPECT_EQ(c.badBytesCount, 1);
        ASSERT_EQ(c.lines.size(), 2u);
        EXPECT_EQ(c.lines[0].faults, unsigned(exchange::BadBytes));
        EXPECT_EQ(c.lines[1].label, label);
        EXPECT_EQ(exchange::CheckMessage(c),
                  QString::fromUtf8(
                      "Bloquent l'importation (lignes marquées en rouge dans la colonne Jnal) :\n"
                      "- Caractères illisibles (%1) : ligne(s) 3 du fichier.")
                      .arg(QString::fromUtf8(why)));
    }
}

TEST_F(ReceiptsCheckPass, PiecesAreRunsOfOneNumberAndBalanceOnTheirOwn)
{
    // Piece 1 comes back after piece 2: a third piece. The last piece of the file is unbalanced.
    const auto c = Check({Line("1", "1", "99990001", "10", ""),
                          Line("1", "2", "99990002", "", "10"), Line("2", "1", "99990001", "7", ""),
                          Line("2", "2", "99990002", "", "7"), Line("1", "1", "99990001", "3", ""),
                          Line("1", "2", "99990002", "", "2.99")});
    ASSERT_EQ(c.pieces.size(), 3u);
    EXPECT_EQ(c.pieces[2].firstLine, 4u);
    EXPECT_EQ(c.pieces[2].lastLine, 5u);
    EXPECT_EQ(c.unbalancedCount, 1);
    EXPECT_EQ(c.repeatedLineCount, 0);
    for (std::size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ((c.lines[i].faults & exchange::Unbalanced) != 0, i >= 4) << i;
    EXPECT_FALSE(c.Passed());
}

TEST_F(ReceiptsCheckPass, OtherYearsAreFlaggedWithoutBlocking)
{
    const auto c = Check({Line("1", "1", "99990001", "5", "", "20130102"),
                          Line("1", "2", "99990002", "", "5", "20130102")});
    EXPECT_TRUE(c.Passed());
    EXPECT_TRUE(c.otherYears);
    EXPECT_EQ(c.lines[1].faults, unsigned(exchange::OutsideYear));
    EXPECT_FALSE(Check({Line("1", "1", "99990001", "5", "", "20121231"),
                        Line("1", "2", "99990002", "", "5", "20120101")})
                     .otherYears);
}

TEST_F(ReceiptsCheckPass, ACustomLayoutInCentsWithoutLineNumbers)
{
    // account;piece;credit;debit;payment date;code  - no title line, no line-number column.
    exchange::ReceiptsLayout layout;
    layout.titleLines = 0;
    layout.account = 1;
    layout.piece = 2;
    layout.credit = 3;
    layout.debit = 4;
    layout.paymentDate = 5;
    layout.methodCode = 6;
    layout.methodCodes[1] = "PRL";
    layout.amountsInCents = true;
    layout.line = layout.extractionDate = layout.reference = layout.label = 0;
    layout.methodLabel = layout.invoiceDate = layout.journal = 0;
    const auto file = exchange::SplitReceipts("99990001;4;;1250;20120505;PRL\n"
                                              "99990002;4;1250;;20120505;PRL\n"
                                              "99990002;4;0;;20120505;PRL\n",
                                              layout.titleLines);
    const auto c = exchange::CheckReceipts(file.lines, layout);
    ASSERT_EQ(c.lines.size(), 3u);
    EXPECT_EQ(c.lines[0].debitCents, 1250);
    EXPECT_EQ(c.lines[1].creditCents, 1250);
    EXPECT_EQ(c.lines[0].method, 2);
    EXPECT_EQ(c.lines[2].lineNumber, 3);   // numbered in file order
    EXPECT_EQ(c.lines[1].label, QString());
    EXPECT_EQ(c.lines[0].invoiceDate, std::nullopt);
    EXPECT_EQ(c.badAmountCount, 1);   // the third line has no side
    EXPECT_EQ(c.repeatedLineCount, 0);
    EXPECT_FALSE(c.Passed());
}

TEST_F(ReceiptsCheckPass, ShortLinesReadMissingFieldsAsAbsent)
{
    const auto c = Check({Line("1", "1", "99990001", "5", ""), "RC;1;2;20120401"});
    ASSERT_EQ(c.lines.size(), 2u);
    const unsigned faults = c.lines[1].faults;
    EXPECT_TRUE(faults & exchange::BadAccount);
    EXPECT_TRUE(faults & exchange::BadAmount);
    EXPECT_TRUE(faults & exchange::BadPaymentDate);
    EXPECT_TRUE(faults & exchange::MixedDate);
    EXPECT_TRUE(faults & exchange::Unbalanced);
}

}   // namespace
