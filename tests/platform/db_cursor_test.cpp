// Table cursors: seeks, moves, bookmarks, edits and the values they read and write.
#include "db_fixture.h"

#include "platform/db/collation.h"
#include "platform/db/values.h"

#include <QRandomGenerator>
#include <algorithm>
#include <limits>

using namespace dbtest;

namespace {

// One reading of a stored amount: the program's whole cents, another program's euros to the
// cent (half to even), and an amount that is no number (empty, a text, euros past what cents
// count) as 0, told as no number.
TEST(StoredCents, EveryStoredFormReadsOneWay)
{
    // An amount field: a stored integer is already whole cents, and a stored double is euros. For
    // example, 100.5 becomes 10050, and 0.125 is 12.5 cents, which rounds half to even to 12.
    const FieldDef amount(QStringLiteral("a"), FieldKind::Num2);
    const struct Case {
        QVariant stored;
        qint64 cents;
        bool number;
    } cases[] = {
        {QVariant(qint64(1234)), 1234, true},
        {QVariant(std::numeric_limits<qint64>::min()), std::numeric_limits<qint64>::min(), true},
        {QVariant(12.345), 1234, true},
        {QVariant(100.5), 10050, true},
        {QVariant(0.125), 12, true},
        {QVariant(-1e15), -100'000'000'000'000'000LL, true},
        {QVariant(), 0, false},
        {QVariant(QStringLiteral("douze")), 0, false},
        {QVariant(QStringLiteral("3011,98")), 0, false},
        {QVariant(QStringLiteral("")), 0, false},
        {QVariant(1e300), 0, false},
        {QVariant(-std::numeric_limits<double>::infinity()), 0, false},
    };
    // Each stored form is checked through both readings. StoredCents gives 0 for anything that is
    // no number, so IsNumberAmount is the only way to tell a real 0 from Null, text or an
    // overflowing double such as 1e300.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(platform::db::StoredCents(amount, c.stored), c.cents);
        EXPECT_EQ(platform::db::IsNumberAmount(c.stored), c.number);
    }
}

// Seeks with a full key (text and n) or only the leading text. As these cases read the fixture's
// index, it orders rows n 1 to 5 by text A, A, B, B, C. Text matches ignore case ("b",4 finds 4).
TEST_F(CursorTest, SeeksOnFullAndLeadingKeys)
{
    struct Case {
        const char *op;
        QVariantList keys;
        // Zero stands for NoMatch because the fixture's rows are numbered from 1.
        int found;   // n of the row found, 0: NoMatch
    };
    // "=" and ">=" land on the first fitting row, and "<" and "<=" on the last. For example, "<" B
    // finds 2, the last row below B, and "<=" B finds 4, the last B. ">=" with empty text finds
    // row 1, so empty text sorts before every key.
    const Case cases[] = {
        {"=", {"B"}, 3},   {"=", {"b", 4}, 4},  {"=", {"B", 9}, 0}, {"=", {"AA"}, 0},
        {">=", {"AB"}, 3}, {">=", {"B", 4}, 4}, {">", {"B"}, 5},    {">", {"A", 1}, 2},
        {">", {"C"}, 0},   {"<", {"B"}, 2},     {"<", {"B", 4}, 3}, {"<", {"A"}, 0},
        {"<=", {"B"}, 4},  {"<=", {"B", 3}, 3}, {"<=", {"Z"}, 5},   {"<=", {"0"}, 0},
        {">=", {""}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.op, c.keys.first().toString()).toStdString());
        rs->Seek(QString::fromLatin1(c.op), c.keys);
        EXPECT_EQ(rs->NoMatch(), c.found == 0);
        // After NoMatch there is no current row, so reading a field must throw rather than return
        // a value left over from an earlier seek.
        if (c.found)
            EXPECT_EQ(rs->Int(QStringLiteral("n")), c.found);
        else
            EXPECT_THROW(rs->Field(QStringLiteral("n")), DbError);
    }
}

// Moves continue from wherever a seek left the cursor. Reaching past either end sets only that
// end's flag, and a move from beyond an end steps back onto the nearest row.
TEST_F(CursorTest, WalksOnFromASeekInBothDirections)
{
    rs->Seek(QStringLiteral(">="), {QStringLiteral("B")});
    EXPECT_EQ(walk(*rs), (QList<qint64>{3, 4, 5}));
    EXPECT_TRUE(rs->Eof());
    EXPECT_FALSE(rs->Bof());
    rs->Seek(QStringLiteral("<"), {QStringLiteral("C")});
    // After "<" C lands on 4, walking backward runs through 1 and off the front, which leaves Bof
    // true.
    EXPECT_EQ(walk(*rs, false), (QList<qint64>{4, 3, 2, 1}));
    EXPECT_TRUE(rs->Bof());
    rs->MoveNext();   // from before the first row: the first row
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 1);
    rs->Seek(QStringLiteral(">"), {QStringLiteral("C")});
    EXPECT_TRUE(rs->Eof());
    rs->MovePrevious();   // from past the last row: the last row
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 5);
    rs->SetIndex(QString());   // natural order: as added
    rs->MoveFirst();
    // The cursor adds rows in the order 4, 2, 5, 1, 3, which is the order a walk without an index
    // gives.
    EXPECT_EQ(walk(*rs), (QList<qint64>{4, 2, 5, 1, 3}));
}

// With no rows, the cursor is before the first and past the last at once, and MoveLast cannot
// change that. Every call that needs a current row throws.
TEST_F(CursorTest, EmptyTableIsBothBofAndEof)
{
    auto db2 = Database::Create(path(QStringLiteral("e.mdb")), {SampleTable()});
    auto e = db2->OpenTable(QStringLiteral("t"));
    EXPECT_TRUE(e->Bof());
    EXPECT_TRUE(e->Eof());
    e->MoveLast();
    EXPECT_TRUE(e->Bof() && e->Eof());
    EXPECT_EQ(e->RecordCount(), 0);
    EXPECT_THROW(e->Bookmark(), DbError);
    EXPECT_THROW(e->Edit(), DbError);
    EXPECT_THROW(e->Delete(), DbError);
}

// Delete leaves the cursor on the gone row. Reading it throws, but moves still step from its place
// in the order. MovePrevious from deleted 4 skips the already deleted 3 and lands on 2.
TEST_F(CursorTest, MovesAroundDeletedRows)
{
    rs->Seek(QStringLiteral("="), {QStringLiteral("B"), 3});
    rs->Delete();
    EXPECT_THROW(rs->Field(QStringLiteral("n")), DbError);
    rs->MoveNext();
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 4);
    rs->Delete();
    rs->MovePrevious();
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 2);
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->MoveLast();
    rs->Delete();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    rs->MoveFirst();
    EXPECT_EQ(walk(*rs), (QList<qint64>{1, 2}));
}

// A delete through a second cursor is seen by this one. Its current row no longer reads, yet
// MoveNext goes on from where that row stood.
TEST_F(CursorTest, AnotherCursorDeletingTheCurrentRow)
{
    auto other = db->OpenTable(QStringLiteral("t"));
    other->SetIndex(QStringLiteral("pk"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("B"), 3});
    other->Seek(QStringLiteral("="), {3});
    other->Delete();
    EXPECT_THROW(rs->Int(QStringLiteral("n")), DbError);
    rs->MoveNext();
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 4);
}

// add returns the new row's bookmark. Because A,2 is followed in key order by the new AB,7,
// MoveNext from the kept position reaches 7.
TEST_F(CursorTest, BookmarksAndLastModified)
{
    rs->Seek(QStringLiteral("="), {QStringLiteral("A"), 2});
    const qint64 mark = rs->Bookmark();
    const qint64 added = add(*rs, QStringLiteral("AB"), 7);
    // After adding, the cursor stays where it was; LastModified is the new row.
    EXPECT_EQ(rs->Bookmark(), mark);
    rs->MoveNext();
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 7);
    rs->SetBookmark(added);
    EXPECT_EQ(rs->Text(QStringLiteral("k")), QStringLiteral("AB"));
    rs->SetBookmark(mark);
    rs->Edit();
    rs->SetField(QStringLiteral("k"), QStringLiteral("Z"));
    rs->Update();
    // The edited row stays current, now at its new place in the order.
    EXPECT_EQ(rs->Bookmark(), mark);
    EXPECT_EQ(rs->LastModified(), mark);
    // Row 2, now keyed Z, sorts after C, so the row before it is 5.
    rs->MovePrevious();
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 5);
    // An unknown bookmark throws and leaves the cursor on the row it was on.
    EXPECT_THROW(rs->SetBookmark(9999), DbError);
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 5);
}

// SetField works only inside Edit or AddNew, and one edit cannot be opened over another. Values
// set during an edit read back before Update, and CancelUpdate restores the stored ones.
TEST_F(CursorTest, EditModesAndCancel)
{
    rs->MoveFirst();
    EXPECT_EQ(rs->GetEditMode(), EditMode::None);
    EXPECT_THROW(rs->SetField(QStringLiteral("n"), 9), DbError);
    rs->Edit();
    EXPECT_EQ(rs->GetEditMode(), EditMode::InProgress);
    EXPECT_THROW(rs->AddNew(), DbError);
    rs->SetField(QStringLiteral("n"), 9);
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 9);
    rs->CancelUpdate();
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 1);
    rs->AddNew();
    EXPECT_EQ(rs->GetEditMode(), EditMode::Add);
    // A row begun by AddNew reads Null in every field without a declared default.
    EXPECT_FALSE(rs->Field(QStringLiteral("k")).isValid());
    rs->CancelUpdate();
    EXPECT_EQ(rs->RecordCount(), 5);
    // A duplicate key of a unique index fails and leaves the edit open.
    rs->AddNew();
    // Here n repeats row 1's value under a unique index. This assumes the fixture declares such an
    // index on n, which the failed Update bears out.
    rs->SetField(QStringLiteral("n"), 1);
    EXPECT_THROW(rs->Update(), DbError);
    EXPECT_EQ(rs->GetEditMode(), EditMode::Add);
    rs->CancelUpdate();
}

// The first added row writes a value to every field. The second writes only n, so its other fields
// stay Null.
TEST_F(CursorTest, ValuesRoundTripWithNullKeptApart)
{
    rs->AddNew();
    rs->SetField(QStringLiteral("n"), 10);
    // An empty text is stored as text and read back valid, unlike Null.
    rs->SetField(QStringLiteral("k"), QString());   // a text, though empty
    rs->SetField(QStringLiteral("d"), QDate(100, 1, 1));
    rs->SetField(QStringLiteral("a"), 0.125);   // half to even: 0.12
    rs->SetField(QStringLiteral("b"), true);
    rs->SetField(QStringLiteral("m"), QStringLiteral("1.50"));
    rs->Update();
    rs->AddNew();
    rs->SetField(QStringLiteral("n"), 11);
    rs->Update();

    // This relies on the two rows added in a row having consecutive bookmarks, so LastModified
    // minus 1 is the row written first.
    rs->SetBookmark(rs->LastModified() - 1);
    EXPECT_EQ(rs->Field(QStringLiteral("k")), QVariant(QString()));
    EXPECT_TRUE(rs->Field(QStringLiteral("k")).isValid());
    EXPECT_EQ(rs->Date(QStringLiteral("d")), QDate(100, 1, 1));
    EXPECT_EQ(rs->Cents(QStringLiteral("a")), 12);
    EXPECT_DOUBLE_EQ(rs->Number(QStringLiteral("a")), 0.12);
    EXPECT_TRUE(rs->Bool(QStringLiteral("b")));
    EXPECT_EQ(rs->Text(QStringLiteral("m")), QStringLiteral("1.50"));
    // Reads by a field's place give what reads by its name give.
    for (const char *f : {"k", "n", "d", "a", "b", "m"}) {
        // Field names are looked up without regard to case, since the upper-case name finds the
        // same place.
        const int at = rs->FieldIndex(QString::fromLatin1(f).toUpper());
        EXPECT_EQ(rs->FieldAt(at), rs->Field(QString::fromLatin1(f))) << f;
    }
    EXPECT_EQ(rs->CentsAt(rs->FieldIndex(QStringLiteral("a"))), 12);
    EXPECT_THROW(rs->FieldIndex(QStringLiteral("nope")), DbError);
    // Places are 0-based. With the six fields read above, 6 and -1 both lie outside the valid
    // range and throw.
    EXPECT_THROW(rs->FieldAt(6), DbError);
    EXPECT_THROW(rs->FieldAt(-1), DbError);

    // This is the row where only n was written.
    rs->SetBookmark(rs->LastModified());
    for (const char *f : {"k", "d", "a", "m"})
        EXPECT_FALSE(rs->Field(QString::fromLatin1(f)).isValid()) << f;
    // An empty amount reads 0 as cents, as every sum of amounts reads it.
    EXPECT_EQ(rs->Cents(QStringLiteral("a")), 0);
    // A Yes/No field is never Null: unwritten, or written Null, it reads False.
    EXPECT_EQ(rs->Field(QStringLiteral("b")), QVariant(false));
    // Inside an edit, writing Null to the Yes/No field reads back false at once, before any
    // Update.
    rs->Edit();
    rs->SetField(QStringLiteral("b"), QVariant());
    EXPECT_EQ(rs->Field(QStringLiteral("b")), QVariant(false));
    rs->CancelUpdate();
    // Text refuses a Null field, while Field returns an invalid QVariant for it.
    EXPECT_THROW(rs->Text(QStringLiteral("k")), DbError);
    EXPECT_THROW(rs->Field(QStringLiteral("nope")), DbError);

    // The value Field returns for an amount, written straight back, must keep the cents set by
    // SetCents. This guards the round trip between the two forms.
    rs->Edit();
    rs->SetCents(QStringLiteral("a"), -1234);
    rs->SetField(QStringLiteral("a"), rs->Field(QStringLiteral("a")));
    rs->Update();
    EXPECT_EQ(rs->Cents(QStringLiteral("a")), -1234);
}

// TextAt and DateAt must give the same results as converting FieldAt's QVariant, for every field
// of every row. This covers rows reached by a walk, by a bookmark and with unsaved edits.
TEST_F(CursorTest, TextAndDateReadsByPlaceAgreeWithFieldAt)
{
    // Rows of every kind of value, Null included, read on a walk, off it and while edited.
    const QVariant dates[] = {QDate(2012, 3, 5), QVariant(), QDate(100, 1, 1), QDate(1900, 1, 1)};
    // Among the texts, an empty text and Null are kept as separate cases.
    const QVariant texts[] = {QStringLiteral("Élan | ç"), QString(), QVariant(),
                              QStringLiteral("x")};
    for (int i = 0; i < 4; ++i) {
        rs->AddNew();
        rs->SetField(QStringLiteral("k"), texts[i]);
        rs->SetField(QStringLiteral("n"), 10 + i);
        rs->SetField(QStringLiteral("d"), dates[i]);
        // Field m takes the texts in reverse, so each row pairs a different text with k.
        rs->SetField(QStringLiteral("m"), texts[3 - i]);
        rs->Update();
    }
    const int fields = rs->Definition().fields.size();
    const auto agree = [&](const char *where) {
        for (int at = 0; at < fields; ++at) {
            EXPECT_EQ(rs->TextAt(at), rs->FieldAt(at).toString()) << where << at;
            EXPECT_EQ(rs->DateAt(at), rs->FieldAt(at).toDate()) << where << at;
        }
    };
    // There are 9 rows: the 5 from the fixture and the 4 added above.
    int rows = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), ++rows)
        agree("walk");
    EXPECT_EQ(rows, 9);
    // Three before the last added row is the first of the four, holding texts[0] and dates[0].
    rs->SetBookmark(rs->LastModified() - 3);
    agree("bookmark");
    EXPECT_EQ(rs->TextAt(rs->FieldIndex(QStringLiteral("k"))), QStringLiteral("Élan | ç"));
    EXPECT_EQ(rs->DateAt(rs->FieldIndex(QStringLiteral("d"))), QDate(2012, 3, 5));
    // The edited values that have not been saved must already be what the reads by place return.
    rs->Edit();
    rs->SetField(QStringLiteral("k"), QStringLiteral("neuf"));
    rs->SetField(QStringLiteral("d"), QVariant());
    agree("edit");
    EXPECT_EQ(rs->TextAt(rs->FieldIndex(QStringLiteral("k"))), QStringLiteral("neuf"));
    EXPECT_FALSE(rs->DateAt(rs->FieldIndex(QStringLiteral("d"))).isValid());
    rs->CancelUpdate();
    // fields is one past the last valid place.
    EXPECT_THROW(rs->TextAt(fields), DbError);
    EXPECT_THROW(rs->DateAt(-1), DbError);
}

// Field k holds at most 10 characters here. A text of exactly 10 is stored, and one of 11 makes
// Update throw without adding a row, so the count is 5 + 1.
TEST_F(CursorTest, TextLongerThanItsFieldIsRefused)
{
    rs->AddNew();
    rs->SetField(QStringLiteral("n"), 20);
    rs->SetField(QStringLiteral("k"), QStringLiteral("0123456789"));
    rs->Update();
    rs->AddNew();
    rs->SetField(QStringLiteral("n"), 21);
    rs->SetField(QStringLiteral("k"), QStringLiteral("0123456789X"));
    EXPECT_THROW(rs->Update(), DbError);
    rs->CancelUpdate();
    EXPECT_EQ(rs->RecordCount(), 6);
}

TEST_F(CursorTest, TextKeysIgnoreCaseAndAccents)
{
    // CompareText ignores case and accents and compares letter by letter. So "écu" against "Ezra"
    // is decided by c before z, and "abc" sorts before "ABCD" because a shorter shared beginning
    // comes first.
    EXPECT_EQ(CompareText(QStringLiteral("Élan"), QStringLiteral("elan")), 0);
    EXPECT_LT(CompareText(QStringLiteral("écu"), QStringLiteral("Ezra")), 0);
    EXPECT_LT(CompareText(QStringLiteral("Zèbre"), QStringLiteral("zz")), 0);
    EXPECT_LT(CompareText(QStringLiteral("abc"), QStringLiteral("ABCD")), 0);
    // Œ compares equal to the two letters OE.
    EXPECT_EQ(CompareText(QStringLiteral("Œuvre"), QStringLiteral("OEUVRE")), 0);
    // A shared beginning, then what follows it decides.
    EXPECT_EQ(CompareText(QStringLiteral("Frais Énergie"), QStringLiteral("Frais energie")), 0);
    EXPECT_LT(CompareText(QStringLiteral("Frais é"), QStringLiteral("Frais F")), 0);
    EXPECT_GT(CompareText(QStringLiteral("Frais Z"), QStringLiteral("Frais é")), 0);
    EXPECT_LT(CompareText(QStringLiteral("Frais"), QStringLiteral("Frais ")), 0);
    EXPECT_EQ(CompareText(QStringLiteral("Frais"), QStringLiteral("Frais")), 0);

    // These three keys are "ea", "eb" and "ec" once case and accents are ignored. They sort after
    // every key in the fixture, so the walk from the seek reaches them in this order and nothing
    // else.
    add(*rs, QStringLiteral("éa"), 30);
    add(*rs, QStringLiteral("Eb"), 31);
    add(*rs, QStringLiteral("ec"), 32);
    rs->Seek(QStringLiteral("="), {QStringLiteral("EA")});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(walk(*rs), (QList<qint64>{30, 31, 32}));
    // "ÉC" matches "ec" (32), so the last row below it is Eb (31).
    rs->Seek(QStringLiteral("<"), {QStringLiteral("ÉC")});
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 31);
}

// Rows added through another cursor with key ZZ sort after everything, and the walk must neither
// skip nor repeat a row. The fourth add makes next 104, which ends the loop after rows 1 to 4.
TEST_F(CursorTest, WalkGoesOnAcrossWritesElsewhere)
{
    auto other = db->OpenTable(QStringLiteral("t"));
    rs->MoveFirst();
    QList<qint64> seen;
    int next = 100;
    while (!rs->Eof()) {
        seen << rs->Int(QStringLiteral("n"));
        add(*other, QStringLiteral("ZZ"), next++);   // after every row in key order
        if (next > 103)
            break;
        rs->MoveNext();
    }
    EXPECT_EQ(seen, (QList<qint64>{1, 2, 3, 4}));
}

// Fields declared with a default hold it in a new row, before and after Update, unless written.
TEST_F(DbTest, NewRowHoldsTheDeclaredDefaults)
{
    // Defaults are given in stored form. The date is a text, the amount 250 is in cents, and the
    // Yes/No value 1 reads as true.
    TableDef t{QStringLiteral("d"),
               {{QStringLiteral("k"), FieldKind::Text, 5, QString("")},
                {QStringLiteral("n"), FieldKind::Integer, 0, qint64(-1)},
                {QStringLiteral("day"), FieldKind::Date, 0, QString("0100-01-01")},
                {QStringLiteral("a"), FieldKind::Num2, 0, qint64(250)},
                {QStringLiteral("b"), FieldKind::Bool, 0, qint64(1)},
                {QStringLiteral("none"), FieldKind::Integer}},
               {}};
    auto db = create({t});
    // The definition read back from the database must equal the declared one, defaults included.
    EXPECT_EQ(db->Table(QStringLiteral("d")).fields, t.fields);
    auto rs = db->OpenTable(QStringLiteral("d"));
    auto expectDefaults = [&] {
        EXPECT_EQ(rs->Field(QStringLiteral("k")), QVariant(QString("")));
        EXPECT_EQ(rs->Int(QStringLiteral("n")), -1);
        EXPECT_EQ(rs->Date(QStringLiteral("day")), QDate(100, 1, 1));
        EXPECT_EQ(rs->Cents(QStringLiteral("a")), 250);
        EXPECT_TRUE(rs->Bool(QStringLiteral("b")));
        EXPECT_FALSE(rs->Field(QStringLiteral("none")).isValid());
    };
    rs->AddNew();
    expectDefaults();
    rs->Update();
    rs->SetBookmark(rs->LastModified());
    expectDefaults();
    rs->AddNew();
    rs->SetField(QStringLiteral("n"), 4);
    // Writing Null explicitly overrides the text default.
    rs->SetField(QStringLiteral("k"), QVariant());
    rs->Update();
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 4);
    EXPECT_FALSE(rs->Field(QStringLiteral("k")).isValid());   // written Null stays Null
}

// A walk goes on, statement and all, while other tables are written; seeks and writes of a shape
// already seen prepare nothing; a write to the walk's own table, or a rollback, ends it, and the
// next move starts from the row it stood on.
TEST_F(DbTest, WalksAndWritesReuseTheirStatements)
{
    // This second table takes two writes for each row of t during the walk: an insert, then an
    // edit of v.
    TableDef u{
        QStringLiteral("u"),
        {{QStringLiteral("n"), FieldKind::Integer}, {QStringLiteral("v"), FieldKind::Integer}},
        {{QStringLiteral("u01"), {QStringLiteral("n")}, true, true}}};
    auto db = create({SampleTable(), u});
    auto t = db->OpenTable(QStringLiteral("t"));
    // The keys K0 to K6 repeat, because each key comes from n modulo 7.
    for (int n = 1; n <= 40; ++n)
        add(*t, QStringLiteral("K%1").arg(n % 7), n);
    auto w = db->OpenTable(QStringLiteral("u"));
    w->SetIndex(QStringLiteral("u01"));
    t->SetIndex(QStringLiteral("pk"));
    t->MoveFirst();

    // The counters are read once n is 2, when the insert shape and the edit shape have each been
    // used. From then on, prepared must not grow.
    DbCounters warm;
    const DbCounters start = Counters();
    QList<qint64> seen;
    while (!t->Eof()) {
        const qint64 n = t->Int(QStringLiteral("n"));
        seen << n;
        w->AddNew();
        w->SetField(QStringLiteral("n"), n);
        w->Update();
        w->SetBookmark(w->LastModified());
        w->Edit();
        w->SetField(QStringLiteral("v"), n * 2);
        w->Update();
        if (n == 2)
            warm = Counters();
        t->MoveNext();
    }
    QList<qint64> all;
    for (int n = 1; n <= 40; ++n)
        all << n;
    EXPECT_EQ(seen, all);
    // Eighty writes to u did not restart the walk on t. The 80 are 40 rows times an insert and an
    // update, all outside a transaction.
    EXPECT_EQ(Counters().walks, start.walks);
    EXPECT_EQ(Counters().prepared, warm.prepared);
    EXPECT_EQ(Counters().writesOutsideTransaction - start.writesOutsideTransaction, 80u);

    // Seeks and edits: once each shape was seen, a seek binds and steps.
    for (int n = 1; n <= 40; n += 3) {
        w->Seek(QStringLiteral("="), {n});
        ASSERT_FALSE(w->NoMatch());
        w->Edit();
        w->SetField(QStringLiteral("v"), w->Int(QStringLiteral("v")) + 1);
        w->Update();
        // Here n is 4, the second pass, so the seek shape and the edit shape have been seen once.
        if (n == 4)
            warm = Counters();
    }
    EXPECT_EQ(Counters().prepared, warm.prepared);

    // A write to the walk's own table ends the walk; the next move goes on from the row.
    t->Seek(QStringLiteral("="), {10});
    DbCounters before = Counters();
    t->Edit();
    t->SetField(QStringLiteral("k"), QStringLiteral("X"));
    t->Update();
    t->MoveNext();
    EXPECT_EQ(t->Int(QStringLiteral("n")), 11);
    // One more walk is counted because the edit on t ended its walk and MoveNext started a new one
    // from row 10, landing on 11.
    EXPECT_EQ(Counters().walks, before.walks + 1);

    // Inside a transaction nothing counts as written outside one; a rollback ends the walks.
    before = Counters();
    {
        // The Transaction is destroyed without a commit. The later NoMatch for 99 shows that the
        // insert was undone.
        Transaction tr(*db);
        w->AddNew();
        w->SetField(QStringLiteral("n"), 99);
        w->Update();
        t->MoveNext();
    }
    EXPECT_EQ(Counters().writesOutsideTransaction, before.writesOutsideTransaction);
    // After the rollback, the cursor still stands on 12, the row reached inside the transaction,
    // and goes on to 13.
    EXPECT_EQ(t->Int(QStringLiteral("n")), 12);
    t->MoveNext();
    EXPECT_EQ(t->Int(QStringLiteral("n")), 13);
    w->Seek(QStringLiteral("="), {99});
    EXPECT_TRUE(w->NoMatch());
}

// Random rows with repeated, case-varied and Null keys: every seek and walk must agree with
// the order computed here.
TEST(CursorOrder, AgreesWithAModelIncludingNulls)
{
    QTemporaryDir dir;
    TableDef def{QStringLiteral("r"),
                 {{QStringLiteral("s"), FieldKind::Text, 5},
                  {QStringLiteral("i"), FieldKind::Integer},
                  {QStringLiteral("id"), FieldKind::Integer}},
                 {{QStringLiteral("r1"), {QStringLiteral("s"), QStringLiteral("i")}}}};
    auto db = Database::Create(dir.filePath(QStringLiteral("r.mdb")), {def});
    auto rs = db->OpenTable(QStringLiteral("r"));
    rs->SetIndex(QStringLiteral("r1"));
    const QVariantList texts{QVariant(),          QStringLiteral("a"), QStringLiteral("A"),
                             QStringLiteral("b"), QStringLiteral("é"), QString()};
    // A fixed seed makes every run build the same 120 rows.
    QRandomGenerator rng(7);
    struct Row {
        QVariant s, i;
        qint64 rid;
        int id;
    };
    QList<Row> rows;
    for (int id = 0; id < 120; ++id) {
        // The text is picked from the list, Null and empty text included, and i is Null about a
        // quarter of the time.
        Row r{texts[rng.bounded(int(texts.size()))],
              rng.bounded(4) == 0 ? QVariant() : QVariant(qint64(rng.bounded(3))), 0, id};
        rs->AddNew();
        rs->SetField(QStringLiteral("s"), r.s);
        rs->SetField(QStringLiteral("i"), r.i);
        rs->SetField(QStringLiteral("id"), id);
        rs->Update();
        // The bookmark breaks ties in the model, so rows with equal keys are expected in the order
        // they were added.
        r.rid = rs->LastModified();
        rows << r;
    }
    // Null sorts before any value, empty text included. With a Null and b set, this gives 0 - 1 =
    // -1, and two Nulls compare equal.
    auto cmpText = [](const QVariant &a, const QVariant &b) {
        if (!a.isValid() || !b.isValid())
            return int(a.isValid()) - int(b.isValid());
        return CompareText(a.toString(), b.toString());
    };
    auto cmpInt = [](const QVariant &a, const QVariant &b) {
        if (!a.isValid() || !b.isValid())
            return int(a.isValid()) - int(b.isValid());
        return a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong();
    };
    std::sort(rows.begin(), rows.end(), [&](const Row &x, const Row &y) {
        int c = cmpText(x.s, y.s);
        if (c == 0)
            c = cmpInt(x.i, y.i);
        return c != 0 ? c < 0 : x.rid < y.rid;
    });
    QList<qint64> expected;
    for (const Row &r : rows)
        expected << r.id;
    auto ids = [&](bool forward) {
        QList<qint64> out;
        while (!(forward ? rs->Eof() : rs->Bof())) {
            out << rs->Int(QStringLiteral("id"));
            forward ? rs->MoveNext() : rs->MovePrevious();
        }
        return out;
    };
    rs->MoveFirst();
    ASSERT_EQ(ids(true), expected);
    rs->MoveLast();
    // A backward walk from MoveLast must give the exact reverse of the forward order.
    QList<qint64> reversed(expected.rbegin(), expected.rend());
    ASSERT_EQ(ids(false), reversed);

    // Every seek, on one key or two, against a linear search of the model.
    const QVariantList ints{QVariant(), qint64(0), qint64(1), qint64(2), qint64(5)};
    for (const QString op : {"=", ">=", ">", "<=", "<"}) {
        for (const QVariant &s : texts) {
            for (int width = 1; width <= 2; ++width) {
                // With one key, a single pass runs with a placeholder i that is never added to the
                // key.
                for (const QVariant &i : width == 1 ? QVariantList{QVariant()} : ints) {
                    QVariantList key{s};
                    if (width == 2)
                        key << i;
                    auto cmp = [&](const Row &r) {
                        int c = cmpText(r.s, s);
                        // A one-key seek compares only s, matching a seek on the leading key.
                        return c != 0 || width == 1 ? c : cmpInt(r.i, i);
                    };
                    int want = -1;
                    for (int p = 0; p < rows.size(); ++p) {
                        const int c = cmp(rows[p]);
                        const bool fits = op == QLatin1String("=")    ? c == 0
                                          : op == QLatin1String(">=") ? c >= 0
                                          : op == QLatin1String(">")  ? c > 0
                                          : op == QLatin1String("<=") ? c <= 0
                                                                      : c < 0;
                        // Seeks starting with "<" take the last fitting row in model order, and
                        // the others take the first, where the loop stops. For example, "<=" a
                        // with one key lands on the last row whose s is a or A, or below.
                        if (fits && (want < 0 || op.startsWith(QLatin1Char('<'))))
                            want = p;
                        if (fits && !op.startsWith(QLatin1Char('<')))
                            break;
                    }
                    SCOPED_TRACE((op + QLatin1Char(' ') + s.toString() + QLatin1Char(',')
                                  + i.toString() + QString::number(width))
                                     .toStdString());
                    rs->Seek(op, key);
                    ASSERT_EQ(rs->NoMatch(), want < 0);
                    if (want >= 0) {
                        ASSERT_EQ(rs->Int(QStringLiteral("id")), rows[want].id);
                        // MoveNext from the found row must reach the next model row, or Eof when
                        // the found row is the last.
                        rs->MoveNext();   // and the walk goes on in order from there
                        if (want + 1 < rows.size())
                            ASSERT_EQ(rs->Int(QStringLiteral("id")), rows[want + 1].id);
                        else
                            ASSERT_TRUE(rs->Eof());
                    }
                }
            }
        }
    }
}

}   // namespace
