// The same damages to the two-year dossier, opened by the program: what it tells is judged
// against the sound file. The pieces to check are named in the user's words, "Toutes les lignes
// ont pu être relues" is said only when true, and no piece counter goes down or below a piece
// kept.
#include "app/database_open.h"
#include "judged_repair.h"
#include "older_pages.h"
#include "platform/db/damage_mark.h"
#include "support/app_fixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace {

using namespace testsupport;

const char *const DossierDamaged =
    "la base de données tavcptdb.mdb a été endommagée: le logiciel va essayer de la réparer";

class DossierNotice : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
    }

    QString file() const { return Base(QStringLiteral("D1/tavcptdb.mdb")); }

    // Opens the damaged dossier and judges what it kept and told.
    QStringList openAndJudge(const SoundFile &sound, const DamageCase &damage)
    {
        for (const QString &f : QDir(Base(QStringLiteral("D1"))).entryList(QDir::Files))
            QFile::remove(Base(QStringLiteral("D1/")) + f);
        QByteArray bytes = sound.Bytes();
        damage.make(bytes);
        WriteFile(file(), bytes);
        // As the check made while it was open leaves it: a damage the engine's reading does not
        // meet (a byte of a record, a name) is found at this opening.
        platform::db::MarkDamaged(file());
        messages.clear();
        const bool opened = app::OpenDossierDatabase();
        app::CloseDossierDatabase();
        QStringList failures;
        const bool told = messages.size() == 2 && messages[0] == QString::fromUtf8(DossierDamaged);
        if (!opened || !told)
            failures << QStringLiteral("the opening %1 and told %2 messages: %3")
                            .arg(opened ? QStringLiteral("opened the dossier")
                                        : QStringLiteral("refused the dossier"))
                            .arg(messages.size())
                            .arg(messages.join(QStringLiteral(" / ")));
        RepairedRows kept = ReadRepaired(file(), sound);
        if (told)
            failures += JudgeNotice(sound, bytes, kept, file(), messages[1]);
        // The totals are rebuilt and the counters may rise: both are judged by the notice's
        // judge alone.
        kept.rows.remove(QStringLiteral("soldcpt"));
        kept.rows.remove(QStringLiteral("exo"));
        failures += JudgeRows(sound, bytes, damage.altersRows, kept, {});
        if (!failures.isEmpty() && told)
            failures << QStringLiteral("the notice: ") + messages[1];
        return failures;
    }
};

TEST_F(DossierNotice, TellsWhatIsTrueAfterEveryDamage)
{
    const SoundFile &sound = CachedDossier(240);
    ASSERT_TRUE(BrokenPieces(sound.Path()).isEmpty()) << Said(BrokenPieces(sound.Path()));
    QList<DamageCase> cases = DossierDamages(sound, 40, 20261216);
    for (const DamageCase &d : cases) {
        SCOPED_TRACE(d.what.toStdString());
        const QStringList failures = openAndJudge(sound, d);
        EXPECT_TRUE(failures.isEmpty()) << Said(failures);
    }
}

// Nor is a piece the user deleted named, whether the header reads or not: the entries of its
// lines left on free pages witness nothing. The last pieces of year 1 go too, so that whole
// pages of each index are freed, on the two-year dossier and on the 24,000-line one.
TEST_F(DossierNotice, DeletedLinesNeverComeBack)
{
    for (const int pieces : {240, 6000}) {
        SCOPED_TRACE(pieces);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("deleted.mdb"));
        PutFileBytes(path, CachedDossier(pieces).Bytes());
        DeleteSomeLines(path);
        DeleteLeavingBytes(path, "DELETE FROM ecr WHERE numex = 1 AND pinum > 90");
        const SoundFile sound(path);
        ASSERT_TRUE(BrokenPieces(sound.Path()).isEmpty()) << Said(BrokenPieces(sound.Path()));
        QSet<QString> held;
        for (const SoundPiece &p : sound.Pieces())
            held << QStringLiteral("journal %1, exercice %2, pièce %3")
                        .arg(p.jocod, sound.Years().value(p.numex).label, QString::number(p.pinum));
        static const QRegularExpression piece(QString::fromUtf8("^    (journal .+, pièce \\d+)$"),
                                              QRegularExpression::MultilineOption);
        for (const DamageCase &d : DeletionDamages(sound)) {
            SCOPED_TRACE(d.what.toStdString());
            const QStringList failures = openAndJudge(sound, d);
            EXPECT_TRUE(failures.isEmpty()) << Said(failures);
            ASSERT_EQ(messages.size(), 2);
            QStringList deleted;
            for (auto m = piece.globalMatch(messages[1]); m.hasNext();) {
                if (const QString named = m.next().captured(1); !held.contains(named))
                    deleted << named;
            }
            EXPECT_TRUE(deleted.isEmpty()) << deleted.size() << " deleted pieces named, first "
                                           << deleted.value(0).toStdString();
        }
    }
}

// A line whose record meets another line's key while its entries agree on its own: kept as it
// was, its piece named, nothing told as read twice.
TEST_F(DossierNotice, ALineMeetingAnotherKeyIsKeptAndNamed)
{
    const SoundFile &sound = CachedDossier(240);
    for (const KeyMeeting &line : KeyMeetingLines(sound)) {
        SCOPED_TRACE(line.damage.what.toStdString());
        const QStringList failures = openAndJudge(sound, line.damage);
        EXPECT_TRUE(failures.isEmpty()) << Said(failures);
        ASSERT_EQ(messages.size(), 2);
        const SoundPiece p = sound.Pieces().value(line.rowid);
        EXPECT_TRUE(messages[1].contains(
            QString::fromUtf8("journal %1, exercice %2, pièce %3")
                .arg(p.jocod, sound.Years().value(p.numex).label, QString::number(p.pinum))))
            << messages[1].toStdString();
        EXPECT_FALSE(messages[1].contains(QString::fromUtf8("en double")))
            << messages[1].toStdString();
    }
}

// A byte of a record that makes its key another row's, in each table whose key lies in one
// index: the row's one entry gives its own key, which no row holds. It is kept under that key
// (told as not agreeing with the rest of the file), never set aside as read twice, never lost.
TEST_F(DossierNotice, ARowMeetingAnotherKeyTakesTheKeyItsOneEntryGives)
{
    const SoundFile &sound = CachedDossier(240);
    struct Case {
        const char *table, *field;
        qint64 rowid;
        int at;   // the byte of the value changed
        char to;
        const char *told;
    };
    for (const Case &c : {
             Case{"Moyenpaiement", "nor", 4, 0, char(3),
                  "Moyens de paiement perdus ou qui ne concordent pas"},
             Case{"a2035", "code", 15, 3, 'W', "Lignes de la déclaration 2035-A perdues ou qui"},
             Case{"plancpt", "numcp", 4, 3, '2', "Comptes du plan comptable qui ne concordent pas"},
         }) {
        SCOPED_TRACE(c.table);
        const QString table = QLatin1String(c.table);
        const int column = int(sound.Columns().value(table).indexOf(c.field));
        ASSERT_GE(column, 0);
        const ValuePlace place = PlaceOfValue(sound.Path(), table, c.rowid, column);
        ASSERT_GT(place.size, c.at);
        const DamageCase damage{QStringLiteral("a byte of %1.%2 meeting another row's key")
                                    .arg(table, QLatin1String(c.field)),
                                [&](QByteArray &b) { b[place.offset + c.at] = c.to; }, true};
        const QStringList failures = openAndJudge(sound, damage);
        EXPECT_TRUE(failures.isEmpty()) << Said(failures);
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages[1].contains(QString::fromUtf8(c.told))) << messages[1].toStdString();
        for (const char *untold : {"en double", "illisible", "Comptes du plan comptable perdus"})
            EXPECT_FALSE(messages[1].contains(QString::fromUtf8(untold)))
                << untold << "\n"
                << messages[1].toStdString();
        EXPECT_TRUE(ReadRepaired(file(), sound).rows.value(table) == sound.Rows().value(table));
    }
}

// A year's number made 0 by one byte of its row: every line of the year, and each of their
// entries, still gives 1, and no line gives 0. The row gets its number back, told; no year is
// called lost and none of its pieces named for it.
TEST_F(DossierNotice, AYearsNumberChangedInItsRowIsGivenBack)
{
    const SoundFile &sound = CachedDossier(240);
    const QString exo = QStringLiteral("exo");
    const int column = int(sound.Columns().value(exo).indexOf(QStringLiteral("numex")));
    qint64 rowid = 0;
    const auto years = sound.Rows().value(exo);
    for (auto it = years.cbegin(); it != years.cend(); ++it) {
        if (it.value().section(QLatin1Char('|'), column + 1, column + 1) == QLatin1String("1"))
            rowid = it.key();
    }
    const ValuePlace place = PlaceOfValue(sound.Path(), exo, rowid, column);
    ASSERT_EQ(place.size, 0) << "year 1's number is not stored as the constant 1";
    ASSERT_EQ(sound.Bytes()[place.kindOffset], char(9));
    const DamageCase damage{QStringLiteral("year 1's number made 0"),
                            [&](QByteArray &b) { b[place.kindOffset] = char(8); }, true};
    const QStringList failures = openAndJudge(sound, damage);
    EXPECT_TRUE(failures.isEmpty()) << Said(failures);
    ASSERT_EQ(messages.size(), 2);
    const QString &notice = messages[1];
    EXPECT_FALSE(notice.contains(QString::fromUtf8("Exercices perdus, dont")))
        << notice.toStdString();
    EXPECT_FALSE(notice.contains(QString::fromUtf8("perdu ("))) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QString::fromUtf8("Pièces à vérifier"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QString::fromUtf8("Exercices perdus ou qui ne concordent pas")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QString::fromUtf8("1 « 2012 »"))) << notice.toStdString();
    const RepairedRows kept = ReadRepaired(file(), sound);
    QStringList numbers;
    for (const QString &row : kept.rows.value(exo))
        numbers << row.section(QLatin1Char('|'), column + 1, column + 1);
    EXPECT_EQ(numbers.join(QLatin1Char(' ')).toStdString(), "1 2");
}

// The row id of year `numex`'s row in `sound`, and where its number lies.
ValuePlace YearNumberPlace(const SoundFile &sound, int numex)
{
    const QString exo = QStringLiteral("exo");
    const int column = int(sound.Columns().value(exo).indexOf(QStringLiteral("numex")));
    const auto years = sound.Rows().value(exo);
    for (auto it = years.cbegin(); it != years.cend(); ++it) {
        if (it.value().section(QLatin1Char('|'), column + 1, column + 1).toInt() == numex)
            return PlaceOfValue(sound.Path(), exo, it.key(), column);
    }
    return {};
}

// Year rows that lost their number beside a year that has no line yet (every January), or two
// at once: a row takes another number only where its own index entry, its period and its label
// all give it; a year whose row was lost is told lost, with each step the list of years asks
// before it can be created again ("Nouveau" only below two open years, no period over another).
TEST_F(DossierNotice, AYearsNumberIsGivenBackOnlyOnEveryWitnessesWord)
{
    const SoundFile &two = CachedDossier(240);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("empty.mdb"));
    ASSERT_NO_FATAL_FAILURE(MakeActed(
        two,
        {"an empty year added",
         "INSERT INTO exo (numex, Lib, \"And\", moisd, anf, moisf, bclot, nbec, nbpiece, pinumd, "
         "pinumr, bfec, datfic, nomfic) VALUES (3, '2014', 2014, 1, 2014, 12, 0, 0, 0, 0, 0, 0, "
         "'0100-01-01', '')"},
        path));
    const SoundFile withEmpty(path);
    const int size = two.PageSize();
    // Year 1's number is the constant 1, held by its kind byte alone; year 2's one byte.
    const auto one = [](const SoundFile &sound) { return YearNumberPlace(sound, 1).kindOffset; };
    const auto second = [](const SoundFile &sound) { return YearNumberPlace(sound, 2).offset; };
    ASSERT_EQ(YearNumberPlace(two, 2).size, 1);
    struct Case {
        const char *what;
        const SoundFile &sound;
        std::function<void(QByteArray &)> make;
        const char *numbers;
        QStringList told, untold;
    };
    const QString lost = QString::fromUtf8("Exercices perdus, dont des écritures ont été");
    const QString mended = QString::fromUtf8("rétabli d'après ses écritures");
    const QString deleteFirst = QString::fromUtf8("supprimez-les d'abord (menu Fichier, « Choix "
                                                  "de l'exercice », « Supprimer ») :\n    2012\n"
                                                  "    2013\n");
    const QString closeFirst = QString::fromUtf8("clôturez d'abord un exercice terminé");
    const Case cases[] = {
        {"year 1's row unreadable beside an empty year",
         withEmpty,
         [at = one(withEmpty)](QByteArray &b) { b[at] = char(10); },
         "2 3",
         {lost, QString::fromUtf8("exercice perdu (écritures du 01/01/2012 au 28/12/2012)"),
          closeFirst},
         {mended, QStringLiteral("supprimez-les")}},
        {"year 1's number made 0 beside an empty year",
         withEmpty,
         [at = one(withEmpty)](QByteArray &b) { b[at] = char(8); },
         "1 2 3",
         {QString::fromUtf8("1 « 2012 » (numéro 0 dans le fichier endommagé, ") + mended},
         {lost, QString::fromUtf8("Pièces à vérifier")}},
        {"years 1 and 2 renumbered at once",
         two,
         [a = one(two), b2 = second(two)](QByteArray &b) {
             b[a] = char(8);
             b[b2] = char(7);
         },
         "1 2",
         {QString::fromUtf8("1 « 2012 » (numéro 0"), QString::fromUtf8("2 « 2013 » (numéro 7")},
         {lost, QString::fromUtf8("Pièces à vérifier")}},
        {"years 1 and 2 renumbered at once, the years' index lost",
         two,
         [a = one(two), b2 = second(two), size,
          index = two.Root(QStringLiteral("exo01"))](QByteArray &b) {
             b[a] = char(8);
             b[b2] = char(7);
             b.replace(qint64(index - 1) * size, size, QByteArray(size, char(0xA5)));
         },
         "0 7",
         {lost, deleteFirst},
         {mended, closeFirst}},
    };
    const QString exo = QStringLiteral("exo");
    const int column = int(two.Columns().value(exo).indexOf(QStringLiteral("numex")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList failures = openAndJudge(c.sound,
                                                  {QString::fromUtf8(c.what), c.make, true});
        EXPECT_TRUE(failures.isEmpty()) << Said(failures);
        ASSERT_EQ(messages.size(), 2);
        const QString &notice = messages[1];
        for (const QString &text : c.told)
            EXPECT_TRUE(notice.contains(text)) << text.toStdString() << "\n"
                                               << notice.toStdString();
        for (const QString &text : c.untold)
            EXPECT_FALSE(notice.contains(text)) << text.toStdString() << "\n"
                                                << notice.toStdString();
        QStringList numbers;
        for (const QString &row : ReadRepaired(file(), c.sound).rows.value(exo))
            numbers << row.section(QLatin1Char('|'), column + 1, column + 1);
        numbers.sort();
        EXPECT_EQ(numbers.join(QLatin1Char(' ')).toStdString(), c.numbers);
    }
}

// The totals the damaged file stored witness the lines it held last: where they differ from the
// kept lines (here a piece's lines gone while the totals still count them, as an older copy of
// the lines leaves it), the notice names the accounts, to check, before the totals are
// recalculated; where they agree, it names none.
TEST_F(DossierNotice, StoredTotalsThatTheLinesDoNotGiveAreNamed)
{
    const SoundFile &sound = CachedDossier(240);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("older.mdb"));
    ASSERT_NO_FATAL_FAILURE(MakeActed(sound,
                                      {"a piece's lines gone, the totals left",
                                       "DELETE FROM ecr WHERE numex = 2 AND jocod = "
                                       "'DP' AND pinum = 120"},
                                      path, true));
    const SoundFile acted(path);
    const QString heading = QString::fromUtf8("Comptes dont les soldes enregistrés ne concordaient "
                                              "pas avec les écritures conservées (ces écritures "
                                              "peuvent être une copie ancienne, à vérifier) :\n");
    // A damage that loses no row: every page is read as it was.
    const DamageCase none{QStringLiteral("the header's magic lost"),
                          [](QByteArray &b) { b.replace(0, 16, QByteArray(16, '\0')); }};
    for (const SoundFile *file : {&sound, &acted}) {
        SCOPED_TRACE(file == &acted ? "the totals count lines gone" : "the totals agree");
        const QStringList failures = openAndJudge(*file, none);
        EXPECT_TRUE(failures.isEmpty()) << Said(failures);
        ASSERT_EQ(messages.size(), 2);
        const QString &notice = messages[1];
        if (file == &sound) {
            EXPECT_FALSE(notice.contains(heading)) << notice.toStdString();
            continue;
        }
        EXPECT_TRUE(notice.contains(heading
                                    + QString::fromUtf8("    512100, exercice 2013\n"
                                                        "    606100, exercice 2013\n")))
            << notice.toStdString();
        EXPECT_TRUE(notice.contains(QString::fromUtf8("Les soldes des comptes ont été recalculés")))
            << notice.toStdString();
        EXPECT_FALSE(notice.contains(QString::fromUtf8("Toutes les lignes ont pu être relues")))
            << notice.toStdString();
    }
}

// A lines leaf found as it was before one of the program's acts (a write lost): no deleted line
// comes back, no current line whole on disk is set aside, and the notice is true, on the
// two-year dossier and on the 24,000-line one.
TEST_F(DossierNotice, AnOlderLinesLeafBringsNothingBack)
{
    for (const int pieces : {240, 6000}) {
        const SoundFile &older = CachedDossier(pieces);
        QTemporaryDir folder;
        for (const DossierAct &act : DossierActs(pieces / 2)) {
            SCOPED_TRACE(
                QStringLiteral("%1 pieces a year, %2").arg(pieces).arg(act.what).toStdString());
            const QString path = folder.filePath(QStringLiteral("acted.mdb"));
            ASSERT_NO_FATAL_FAILURE(MakeActed(older, act, path));
            const SoundFile acted(path);
            ASSERT_TRUE(BrokenPieces(path).isEmpty()) << Said(BrokenPieces(path));
            const QList<DamageCase> cases = OlderLeaves(older, acted);
            ASSERT_FALSE(cases.isEmpty());
            for (const DamageCase &d : cases) {
                SCOPED_TRACE(d.what.toStdString());
                const QStringList failures = openAndJudge(acted, d);
                EXPECT_TRUE(failures.isEmpty()) << Said(failures);
            }
        }
    }
}

// Both pages of the chart's indexes as they were before the user added an account and deleted
// 8RESULTAT: the account added, whole on disk, is kept, and 8RESULTAT, which no row holds now, is
// never named lost.
TEST_F(DossierNotice, OlderChartIndexesLoseNoAccountAndNameNoDeletedOne)
{
    const SoundFile &older = CachedDossier(240);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("acted.mdb"));
    ASSERT_NO_FATAL_FAILURE(MakeActed(
        older,
        {"an account added, 8RESULTAT deleted",
         "CREATE TEMP TABLE added AS SELECT * FROM plancpt WHERE numcp = '606100'; UPDATE added "
         "SET numcp = '606150', tavrid = NULL; INSERT INTO plancpt SELECT * FROM added; "
         "DELETE FROM plancpt WHERE numcp = '8RESULTAT'"},
        path));
    const SoundFile acted(path);
    const QStringList indexes{QStringLiteral("plancpt01"), QStringLiteral("plancpt02")};
    const DamageCase damage = OlderIndexPages(older, acted, QStringLiteral("plancpt"), indexes);
    ASSERT_TRUE(damage.what.startsWith(QLatin1String("2 pages"))) << damage.what.toStdString();
    const QStringList failures = openAndJudge(acted, damage);
    EXPECT_TRUE(failures.isEmpty()) << Said(failures);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_FALSE(messages[1].contains(QLatin1String("8RESULTAT"))) << messages[1].toStdString();
    EXPECT_TRUE(ReadRepaired(file(), acted).rows.value(QStringLiteral("plancpt")).size()
                == acted.Rows().value(QStringLiteral("plancpt")).size());
}

// A row deleted (the last expense piece, its number given back; an account), then one page of
// its table's indexes as before the deletion: the table's tree and the other indexes agree the
// row is gone, and the older entry lies on an older page. Nothing is told lost, nothing comes
// back, and the counter stays where the deletion left it.
TEST_F(DossierNotice, ARowDeletedThatAnOlderIndexPageNamesIsNotTold)
{
    const SoundFile &older = CachedDossier(240);
    struct Case {
        const char *what;
        QByteArray sql;
        const char *table;
        QStringList indexes;
        const char *untold;
    };
    const Case cases[] = {
        {"the last expense piece deleted",
         "DELETE FROM ecr WHERE numex = 2 AND jocod = 'DP' AND pinum = 120; UPDATE exo SET "
         "pinumd = 119 WHERE numex = 2",
         "ecr",
         {QStringLiteral("ecr01"), QStringLiteral("ecr02"), QStringLiteral("ecr03")},
         "pièce 120"},
        {"768000 deleted",
         "DELETE FROM plancpt WHERE numcp = '768000'",
         "plancpt",
         {QStringLiteral("plancpt01"), QStringLiteral("plancpt02")},
         "Comptes du plan comptable perdus"},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("acted.mdb"));
    for (const Case &c : cases) {
        ASSERT_NO_FATAL_FAILURE(MakeActed(older, {c.what, c.sql}, path));
        const SoundFile acted(path);
        int judged = 0;
        for (const QString &index : c.indexes) {
            const DamageCase damage = OlderIndexPages(older, acted, QLatin1String(c.table),
                                                      {index});
            SCOPED_TRACE(QStringLiteral("%1: %2 (%3)")
                             .arg(QLatin1String(c.what), damage.what, index)
                             .toStdString());
            if (damage.what.startsWith(QLatin1Char('0')))
                continue;   // the deletion did not change that index's pages
            ++judged;
            const QStringList failures = openAndJudge(acted, damage);
            EXPECT_TRUE(failures.isEmpty()) << Said(failures);
            ASSERT_EQ(messages.size(), 2);
            EXPECT_FALSE(messages[1].contains(QString::fromUtf8(c.untold)))
                << messages[1].toStdString();
            const RepairedRows kept = ReadRepaired(file(), acted);
            EXPECT_EQ(kept.rows.value(QLatin1String(c.table)).size(),
                      acted.Rows().value(QLatin1String(c.table)).size());
            // No number skipped: the counters stay where the deletion left them.
            QStringList counters;
            for (const QString &year : kept.rows.value(QStringLiteral("exo")))
                counters << QStringLiteral("%1 %2").arg(year.section(QLatin1Char('|'), 2, 2),
                                                        year.section(QLatin1Char('|'), 11, 12));
            EXPECT_EQ(counters.join(QStringLiteral(", ")).toStdString(),
                      "1 120|120, 2 " + std::string(c.sql.contains("119") ? "119" : "120")
                          + "|120");
        }
        EXPECT_GT(judged, 0) << c.what;
    }
}

// One byte of a key field in a record of each indexed table, its index entries left as they
// were: the row is told as the rest of the file contradicts it, with what to check, and never
// "Toutes les lignes ont pu être relues".
TEST_F(DossierNotice, AKeyChangedInARecordIsTold)
{
    const SoundFile &sound = CachedDossier(240);
    struct Case {
        const char *table, *field;
        qint64 rowid;
        char to;
        const char *told;
    };
    for (const Case &c : {
             Case{"Moyenpaiement", "nor", 4, char(44),
                  "Moyens de paiement perdus ou qui ne concordent pas avec le reste du fichier"},
             Case{"a2035", "code", 2, '9', "Lignes de la déclaration 2035-A perdues ou qui"},
             Case{"exo", "numex", 2, char(42), "Exercices perdus ou qui ne concordent pas"},
             Case{"plancpt", "numcp", 45, '9', "Comptes du plan comptable qui ne concordent pas"},
             Case{"ecr", "numcp", 101, '9', "Pièces à vérifier"},
         }) {
        SCOPED_TRACE(c.table);
        const int column = int(sound.Columns().value(QLatin1String(c.table)).indexOf(c.field));
        ASSERT_GE(column, 0);
        const ValuePlace place = PlaceOfValue(sound.Path(), QLatin1String(c.table), c.rowid,
                                              column);
        ASSERT_GT(place.size, 0);
        const DamageCase damage{QStringLiteral("a byte of %1.%2").arg(c.table, c.field),
                                [&](QByteArray &b) { b[place.offset] = c.to; }, true};
        const QStringList failures = openAndJudge(sound, damage);
        EXPECT_TRUE(failures.isEmpty()) << Said(failures);
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages[1].contains(QString::fromUtf8(c.told))) << messages[1].toStdString();
        EXPECT_FALSE(messages[1].contains(QString::fromUtf8("Toutes les lignes")))
            << messages[1].toStdString();
    }
}

}   // namespace
