// What the user is told about the databases.
#include "app/database_notices.h"

#include "app/fields.h"
#include "app/schema.h"

#include <QFileInfo>
#include <algorithm>

namespace app {

using platform::db::RepairReport;
using platform::db::RepairStep;

// Builds the notice for a database that another running instance of the program already holds;
// `path` fills %1 as given.
QString AlreadyOpenNotice(const QString &path)
{
    return QString::fromUtf8("Le logiciel est déjà ouvert : la base de données %1 est utilisée "
                             "par un autre exemplaire en cours d'exécution.\nFermez-le avant de "
                             "relancer le logiciel.")
        .arg(path);
}

// Builds the notice for a template database that was refused. The text tells the user that no
// database was upgraded with it and that the file was left where it is.
QString RefusedTemplateNotice(const QString &path)
{
    return QString::fromUtf8("La base de données modèle %1 est illisible ou incomplète (fichier "
                             "vide ou copie interrompue ?) : elle n'a pas été utilisée et aucune "
                             "base n'a été mise à niveau avec elle.\nElle est laissée en place : "
                             "remplacez-la par le fichier livré avec la mise à jour.")
        .arg(path);
}

// Builds the notice in three parts: an opening chosen by `refusedWrite`, a sentence chosen by
// `marked`, and a closing clause shared by both. Neither `marked` sentence ends with a full stop,
// because the shared ", puis vérifiez…" closes it.
QString DamageFoundNotice(const QString &path, const QString &folder, bool marked,
                          bool refusedWrite)
{
    // The two-argument arg() fills %1 and %2 in one pass, so a path that itself contains "%2" is
    // not filled a second time with the clause.
    QString text = QString::fromUtf8("La base de données %1 est endommagée : la vérification "
                                     "faite pendant votre travail l'a trouvée.\n%2 avant sa "
                                     "réparation.\n")
                       .arg(path, refusedWrite
                                      ? QString::fromUtf8("Ce que vous venez de faire n'y a pas "
                                                          "été enregistré, et plus rien ne le "
                                                          "sera")
                                      : QString::fromUtf8("Plus rien n'y sera enregistré"));
    // When `marked` is false, `folder` is named as the place that refused the write. When it is
    // true, `folder` is not used.
    if (marked)
        text += QString::fromUtf8("Elle sera réparée à sa prochaine ouverture : quittez le "
                                  "logiciel et rouvrez le dossier dès maintenant");
    else
        text += QString::fromUtf8("Elle n'a pu être marquée pour être réparée à sa prochaine "
                                  "ouverture : le dossier %1 refuse l'écriture (protégé, ou "
                                  "disque plein ?). Rendez-le accessible en écriture, puis "
                                  "quittez le logiciel et rouvrez le dossier : elle sera "
                                  "signalée de nouveau, et réparée à l'ouverture suivante")
                    .arg(folder);
    // This ending is appended to both branches, so each branch must read as an unfinished
    // sentence.
    return text
           + QString::fromUtf8(", puis vérifiez vos données en les comparant à votre "
                               "dernière sauvegarde.");
}

// A read error is sent to ReadFaultAtOpeningNotice. Any other fault, including an empty optional
// (which never equals ReadError), gets the "could not be opened" wording with the write cause.
QString DiskFaultAtOpeningNotice(const QString &path, std::optional<platform::WriteFault> fault)
{
    if (fault == platform::WriteFault::ReadError)
        return ReadFaultAtOpeningNotice(path);
    // `fault` may be empty here. WithWriteCause receives it as it is.
    return platform::WithWriteCause(QString::fromUtf8("La base de données %1 n'a pu être "
                                                      "ouverte")
                                        .arg(path),
                                    fault)
           + QString::fromUtf8("\nRien n'y a été modifié : libérez de la place sur le disque "
                               "ou vérifiez-le, puis recommencez.");
}

// Used for a read failure while opening. Unlike the write case, the text also says that no repair
// was made, since the disk could not read the file back.
QString ReadFaultAtOpeningNotice(const QString &path)
{
    return platform::WithReadCause(
               QString::fromUtf8("La base de données %1 n'a pu être lue").arg(path))
           + QString::fromUtf8("\nRien n'y a été modifié et elle n'a pas été réparée : le "
                               "disque n'a pu relire le fichier. Vérifiez le disque, ou copiez "
                               "le dossier sur un autre disque, puis recommencez.");
}

// Same read-cause shape as at opening, but for the check run during work. It says that the unread
// part may still be intact.
QString ReadFaultWhileOpenNotice(const QString &path)
{
    return platform::WithReadCause(QString::fromUtf8("La vérification faite pendant votre travail "
                                                     "n'a pu relire en entier la base de "
                                                     "données %1")
                                       .arg(path))
           + QString::fromUtf8("\nElle n'a pas été réparée : le disque n'a pu relire une partie "
                               "du fichier, qui peut être intact. Quittez le logiciel, vérifiez "
                               "le disque ou copiez le dossier sur un autre disque, puis "
                               "rouvrez-le.");
}

// Shown when the database opens but cannot be written. The user can still browse it, and the text
// asks them to restore write access and then reopen.
QString WriteProtectedNotice(const QString &path)
{
    return QString::fromUtf8("La base de données %1 est protégée en écriture (fichier en "
                             "lecture seule, dossier protégé ou disque monté en lecture seule) : "
                             "vous pouvez la consulter, mais rien de ce que vous y saisirez ne "
                             "pourra être enregistré.\nRendez-la accessible en écriture, puis "
                             "quittez le logiciel et rouvrez le dossier.")
        .arg(path);
}

// Picks one of three texts. WriteProtected is checked first. Every refusal other than
// ReadElsewhere, including any enumerator added later, is reported as damage. Only ReadElsewhere
// names another reading program.
QString WriteRefusedNotice(const QString &path, platform::db::WriteRefusal why)
{
    if (why == platform::db::WriteRefusal::WriteProtected)
        return QString::fromUtf8("La base de données %1 est protégée en écriture : rien n'y a "
                                 "été enregistré.\nRendez-la accessible en écriture, puis "
                                 "quittez le logiciel et rouvrez le dossier.")
            .arg(path);
    if (why != platform::db::WriteRefusal::ReadElsewhere)
        return QString::fromUtf8("La base de données %1 est endommagée : rien n'y a été "
                                 "enregistré.\nQuittez le logiciel et rouvrez le dossier pour "
                                 "la réparer.")
            .arg(path);
    return QString::fromUtf8("Un autre programme lit la base de données %1 (l'interpréteur "
                             "sqlite3, par exemple) : rien n'y a été enregistré.\nFermez ce "
                             "programme, puis recommencez.")
        .arg(path);
}

namespace {

// A kind of row as the user knows it, by its table: its words and whether they are feminine.
struct RowKind {
    // Table name, matched against a table's name case-insensitively by KindOf.
    const char *table;
    // Plural phrase shown to the user for rows of this table. It is null in the "unknown kind"
    // value that KindOf returns.
    const char *words;
    // Drives the feminine endings Agreed adds to participles about these rows.
    bool feminine;
};

// Lookup list for KindOf. A table absent from it is shown under its own name with masculine
// agreement.
const RowKind RowKinds[] = {
    {"ecr", "lignes d'écritures", true},
    {"plancpt", "comptes du plan comptable", false},
    {"exo", "exercices", false},
    {"soldcpt", "soldes des comptes", false},
    {"typecr", "pièces modèles", true},
    {"a2035", "lignes de la déclaration 2035-A", true},
    {"crab", "comptes bancaires en rapprochement", false},
    {"crabr", "relevés bancaires", false},
    {"ajb", "lignes de relevé sans écriture", true},
    {"Moyenpaiement", "moyens de paiement", false},
    {"entete", "fiches d'identité du dossier", true},
    {"fic", "descriptions du fichier des recettes", true},
    {"agent", "mots de passe", false},
    {"dossier", "dossiers", false},
    {"sauv", "chemins de sauvegarde", false},
};

// The kind of the rows of `table`; its name alone for a table that has none.
RowKind KindOf(const QString &table)
{
    // Linear search, so the first entry whose name matches case-insensitively wins.
    for (const RowKind &k : RowKinds) {
        if (table.compare(QLatin1String(k.table), Qt::CaseInsensitive) == 0)
            return k;
    }
    // Null `words` is the "unknown" signal: callers test kind.words and fall back to the table's
    // own name.
    return RowKind{nullptr, nullptr, false};
}

// What the user checks of rows of `table` the rest of the file contradicts: where they are
// seen, and what they change.
QString CheckOf(const QString &table)
{
    // Specific advice for three tables. Every other table, listed in RowKinds or not, gets the
    // generic advice below.
    static const struct {
        const char *table;
        const char *advice;
    } checks[] = {
        {"Moyenpaiement", "Vérifiez le moyen de paiement des écritures qui le citent."},
        {"exo", "Vérifiez les dates et le libellé de ces exercices (menu Fichier, « Choix de "
                "l'exercice ») et les écritures qui s'y rapportent."},
        {"a2035", "Vérifiez votre déclaration 2035-A, et les comptes du plan comptable qui y "
                  "renvoient."},
    };
    for (const auto &c : checks) {
        if (table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(c.advice);
    }
    // Fallback advice for any table not in `checks`.
    return QString::fromUtf8("Vérifiez-les avec vos justificatifs.");
}

// A past participle agreed with a kind of row and with a count.
QString Agreed(const char *stem, bool feminine, qint64 count)
{
    // Agreement: "e" is added when feminine, then "s" when count > 1 unless the word already ends
    // in "s". For example, ("repris", true, 3) gives "reprises", ("repris", false, 3) stays
    // "repris", and any count of 0 or 1 stays singular.
    QString word = QString::fromUtf8(stem);
    if (feminine)
        word += QLatin1Char('e');
    // Participles such as "repris" already end in "s", so no second "s" is added.
    if (count > 1 && !word.endsWith(QLatin1Char('s')))
        word += QLatin1Char('s');
    return word;
}

// "comptes du plan comptable : 109 repris, 3 relus sur le disque mais illisibles".
QString KindLine(const platform::db::RepairedTable &t)
{
    // Builds one line for a table that lost rows. With a recovered count of 109 for plancpt, it
    // starts "    comptes du plan comptable : 109 repris".
    const RowKind kind = KindOf(t.name);
    // Unknown tables are named by their raw table name.
    const QString words = kind.words ? QString::fromUtf8(kind.words) : t.name;
    const bool feminine = kind.feminine;
    QString line = QString::fromUtf8("    %1 : %2 %3")
                       .arg(words, QString::number(t.recovered),
                            Agreed("repris", feminine, t.recovered));
    // Unreadable count: "illisible" gets its "s" by hand because it has the same form in both
    // genders. For example, 3 gives ", 3 relus sur le disque mais illisibles".
    if (t.unreadable > 0)
        line += QString::fromUtf8(", %1 %2 sur le disque mais illisible%3")
                    .arg(QString::number(t.unreadable), Agreed("relu", feminine, t.unreadable),
                         t.unreadable > 1 ? QStringLiteral("s") : QString());
    // Duplicated rows were read but discarded. Both participles agree with the duplicate count.
    if (t.duplicates > 0)
        line += QString::fromUtf8(", %1 %2 en double sur le disque et %3")
                    .arg(QString::number(t.duplicates), Agreed("relu", feminine, t.duplicates),
                         Agreed("écarté", feminine, t.duplicates));
    // Stale rows are counted by the size of the `stale` list, and the three participles agree with
    // that size.
    if (!t.stale.isEmpty())
        line += QString::fromUtf8(", %1 %2 sur le disque mais %3 du reste du fichier (copie "
                                  "ancienne ?) et %4")
                    .arg(QString::number(t.stale.size()), Agreed("relu", feminine, t.stale.size()),
                         Agreed("inconnu", feminine, t.stale.size()),
                         Agreed("écarté", feminine, t.stale.size()));
    // No count is known for rows lost with unreadable pages. A count of 2 forces the plural
    // ("perdus" or "perdues").
    if (t.pagesLost)
        line += QString::fromUtf8(" ; une partie du fichier qui en contenait n'a pu être relue : "
                                  "d'autres ont pu être %1")
                    .arg(Agreed("perdu", feminine, 2));
    // One line per table. RepairedNotice concatenates these into `kinds`.
    return line + QLatin1Char('\n');
}

// Every row of the table was lost: none kept, though the file shows it held some.
bool AllLost(const RepairReport &report, const char *table)
{
    // Only the first table that Is() matches is looked at. It counts as all lost when none of its
    // rows were recovered and the file shows it held some, either through RowsOfTheFileLost or
    // through witnessed rows. A table with neither, or one absent from the report, is not all
    // lost.
    for (const platform::db::RepairedTable &t : report.tables) {
        if (t.Is(QLatin1String(table)))
            return t.recovered == 0 && (t.RowsOfTheFileLost() || t.witnessedCount > 0);
    }
    return false;
}

bool NothingKept(const RepairReport &report)
{
    // True when no table recovered a row, including when the report lists no tables at all.
    for (const platform::db::RepairedTable &t : report.tables) {
        if (t.recovered > 0)
            return false;
    }
    return true;
}

// Day as dd/MM/yyyy, for example 05/03/2024. LostYearAsKnown calls it only after checking that
// `first` is valid.
QString DayText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString MonthText(int month, int year)
{
    // The month is zero-padded to two digits, so (3, 2024) gives "03/2024".
    return QStringLiteral("%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(year);
}

// The length the dossier's declarations give `field` of `table`; 0 for none.
int FieldLength(const char *table, const QString &field)
{
    // The dossier schema is built once, on the first call, and kept for the life of the program.
    // The first table with this name that also declares the field gives the size.
    static const QList<platform::db::TableDef> schema = DossierSchema();
    for (const platform::db::TableDef &t : schema) {
        if (t.name == QLatin1String(table) && t.FieldIndex(field) >= 0)
            return t.fields[t.FieldIndex(field)].size;
    }
    // 0 tells Cut to keep the value whole.
    return 0;
}

// A value of the file quoted no longer than its field: one written past the program's rules
// (a journal code megabytes long) would make a message no screen shows.
QString Cut(const QString &value, qsizetype length)
{
    // A length of 0 or less, or a value that already fits, is returned unchanged. Otherwise the
    // first `length` characters are kept and an ellipsis is added. For example, "ABCDE" with
    // length 3 becomes "ABC…", which is length + 1 characters.
    return length <= 0 || value.size() <= length ? value : value.left(length) + QChar(0x2026);
}

// One line a piece, "    journal RC, exercice 2024, pièce 12", its year as `years` knows it,
// followed by " (montant illisible)" when one of its amounts is no number.
QString PieceLines(const QList<PieceToCheck> &pieces, const QMap<qint64, QString> &years)
{
    // Each piece's journal code is cut to the declared length of ecr's jocod. A year missing from
    // `years` is shown by its number.
    return ListLinesOf(pieces, [&years](const PieceToCheck &p) {
        const auto year = years.constFind(p.numex);
        return QString::fromUtf8("journal %1, exercice %2, pièce %3")
                   .arg(Cut(p.jocod, FieldLength("ecr", fields::jocod)),
                        year != years.cend() ? *year : QString::number(p.numex),
                        QString::number(p.pinum))
               + UnreadableAmountMark(p);
    });
}

// After a list of what the repair held for the notice, the rows of its kind that the file's
// indexes told of past those: "    … et 1200 autres comptes perdus …" (`one` for a single row).
QString UntoldLine(qint64 untold, const char *one, const char *many)
{
    // Returns nothing for zero or a negative count. For exactly one row, `one` is used word for
    // word. Otherwise `many` gets the count in %1.
    if (untold <= 0)
        return QString();
    return (untold == 1 ? QString::fromUtf8(one)
                        : QString::fromUtf8(many).arg(QString::number(untold)))
           + QLatin1Char('\n');
}

}   // namespace

// At most ListShown items are shown, each cut to LineShown characters. The "autres" line counts
// the items hidden plus `beyond`. For example, ListShown + 5 items with `beyond` 10 gives "… et 15
// autres". Empty items with `beyond` 0 give an empty string.
QString ListLines(const QStringList &items, qint64 beyond)
{
    QString text;
    // A line no longer than a screen shows, whatever the file's values it quotes.
    constexpr qsizetype LineShown = 200;
    // first(n) requires n to be no more than size(), hence the min.
    for (const QString &item : items.first(std::min(items.size(), ListShown)))
        text += QStringLiteral("    ") + Cut(item, LineShown) + QLatin1Char('\n');
    // Items cut off by the ListShown limit are added to `beyond`, which counts rows the caller
    // never put in `items`.
    const qint64 others = items.size() - std::min(items.size(), ListShown) + beyond;
    if (others > 0)
        text += QString::fromUtf8("    … et %1 autres\n").arg(others);
    return text;
}

// Picks the most telling name for a year. A non-blank label wins, trimmed and cut to exo's Lib
// length. Next comes the month span, when both months are in 1..12 and both years are positive:
// (1, 2024, 12, 2024) gives "01/2024 à 12/2024". Otherwise the year's number is used.
QString YearAsKnown(qint64 numex, const QString &label, int startMonth, int startYear, int endMonth,
                    int endYear)
{
    if (!label.trimmed().isEmpty())
        return Cut(label.trimmed(), FieldLength("exo", fields::Lib));
    if (startMonth >= 1 && startMonth <= 12 && endMonth >= 1 && endMonth <= 12 && startYear > 0
        && endYear > 0)
        return QString::fromUtf8("%1 à %2").arg(MonthText(startMonth, startYear),
                                                MonthText(endMonth, endYear));
    return QString::number(numex);
}

// A lost year is named by its number when it has no valid first date, by a single day when its
// first and last dates are equal, and otherwise by the date range.
QString LostYearAsKnown(const LostYear &year)
{
    if (!year.first.isValid())
        return QString::fromUtf8("perdu (n° %1)").arg(year.numex);
    if (year.first == year.last)
        return QString::fromUtf8("perdu (écritures du %1)").arg(DayText(year.first));
    return QString::fromUtf8("perdu (écritures du %1 au %2)")
        .arg(DayText(year.first), DayText(year.last));
}

// The leading space lets this be appended directly after a piece's description.
QString UnreadableAmountMark(const PieceToCheck &piece)
{
    return piece.unreadableAmount ? QString::fromUtf8(" (montant illisible)") : QString();
}

// Any piece with an unreadable amount switches the plural heading to the mixed wording.
bool AnyUnreadableAmount(const QList<PieceToCheck> &pieces)
{
    return std::any_of(pieces.cbegin(), pieces.cend(),
                       [](const PieceToCheck &p) { return p.unreadableAmount; });
}

// Both notices that name pieces append this after a space when a piece's year is closed.
QString ReopenClosedYearAdvice()
{
    return QString::fromUtf8("Un exercice clôturé se rouvre d'abord (« Choix de l'exercice », "
                             "« Modifier », décochez « Clôturé »).");
}

// Builds the notice for the unbalanced-piece check run during work. Exactly one piece gets
// singular wording, with its heading chosen by that piece's unreadableAmount. Any other count,
// zero included, takes the plural wording.
QString UnbalancedFoundNotice(const QString &path, const QList<PieceToCheck> &pieces,
                              const QMap<qint64, QString> &years, bool closedYear)
{
    // The leading space lets it follow the notice's last sentence directly. It is empty when no
    // year is closed.
    const QString reopen = closedYear ? QLatin1Char(' ') + ReopenClosedYearAdvice() : QString();
    // The opening is shared by both branches and ends with a space, so the heading follows it
    // directly.
    const QString found = QString::fromUtf8("La vérification faite pendant votre travail a trouvé "
                                            "dans la base de données %1 ")
                              .arg(path);
    if (pieces.size() == 1)
        return found
               + (pieces.first().unreadableAmount
                      ? QString::fromUtf8("une pièce dont un montant est illisible, ses débits "
                                          "et ses crédits ne peuvent être comparés :\n")
                      : QString::fromUtf8("une pièce qui n'est pas équilibrée, ses débits et "
                                          "ses crédits diffèrent :\n"))
               + PieceLines(pieces, years)
               + QString::fromUtf8("Un de ses montants a pu être modifié hors du logiciel. "
                                   "Ouvrez-la en modification depuis la saisie de son mois "
                                   "(menu Saisie, cochez « Visualiser les écritures validées », "
                                   "puis « modifier ») et corrigez-la d'après vos "
                                   "justificatifs, ou restaurez votre dernière sauvegarde : tant "
                                   "qu'elle n'est pas équilibrée, son mois ne peut être arrêté, "
                                   "ni son exercice clôturé, ni son FEC généré.")
               + reopen;
    // Plural branch: AnyUnreadableAmount picks the heading, and each listed piece still carries
    // its own "(montant illisible)" mark.
    return found
           + (AnyUnreadableAmount(pieces)
                  ? QString::fromUtf8("des pièces qui ne sont pas équilibrées ou dont un "
                                      "montant est illisible :\n")
                  : QString::fromUtf8("des pièces qui ne sont pas équilibrées, leurs débits et "
                                      "leurs crédits diffèrent :\n"))
           + PieceLines(pieces, years)
           + QString::fromUtf8("Des montants ont pu y être modifiés hors du logiciel. Ouvrez "
                               "ces pièces en modification depuis la saisie de leur mois "
                               "(menu Saisie, cochez « Visualiser les écritures validées », puis "
                               "« modifier ») et corrigez-les d'après vos "
                               "justificatifs, ou restaurez votre dernière sauvegarde : tant "
                               "qu'elles ne sont pas équilibrées, leurs mois ne peuvent être "
                               "arrêtés, ni leurs exercices clôturés, ni leurs FEC générés.")
           + reopen;
}

namespace {

// The notice's opening: the file repaired, and the name the damaged one is kept under.
QString RepairedOpening(const QString &path, const RepairReport &report)
{
    // Only the file name of damagedPath is shown, since the text says the damaged file is kept
    // beside the database.
    return QString::fromUtf8("La base de données %1 était endommagée : elle a été "
                             "réparée.\nLe fichier endommagé est conservé à côté, sous le "
                             "nom %2.\n")
        .arg(path, QFileInfo(report.damagedPath).fileName());
}

// The rows read on disk that fit no table, as a line of what was kept; empty when there are none.
QString UnplacedLine(qint64 unplaced)
{
    // Zero or fewer unplaced rows add nothing to the list of what was kept.
    if (unplaced <= 0)
        return QString();
    // One flag switches the noun and both auxiliaries between singular and plural. The participles
    // agree through Agreed: 1 gives "1 enregistrement relu … n'a pu être rattaché … a été écarté",
    // and 4 gives the plural forms.
    const bool many = unplaced > 1;
    return QString::fromUtf8("    %1 %2 %3 sur le disque %4 pu être %5 à aucune table et "
                             "%6 été %7\n")
        .arg(QString::number(unplaced),
             many ? QStringLiteral("enregistrements") : QStringLiteral("enregistrement"),
             Agreed("relu", false, unplaced),
             many ? QString::fromUtf8("n'ont") : QString::fromUtf8("n'a"),
             Agreed("rattaché", false, unplaced),
             many ? QStringLiteral("ont") : QStringLiteral("a"), Agreed("écarté", false, unplaced));
}

// What the repair read: all of it, nothing, or what was kept of each kind that lost rows
// (`kinds`), and whether every line or every account was lost. `disagrees`: something kept
// disagrees with the rest of the file.
QString ReadSentences(const RepairReport &report, const QString &kinds, bool disagrees)
{
    // The opening sentence is chosen in this order: nothing kept; nothing lost and nothing
    // contradicted; nothing lost but something contradicted. When `kinds` is non-empty, the
    // per-kind list follows, even after "nothing kept".
    QString text;
    const bool nothingKept = NothingKept(report);
    if (nothingKept)
        text += QString::fromUtf8("Rien n'a pu être repris du fichier : toutes ses données sont "
                                  "perdues.\n");
    else if (kinds.isEmpty() && !disagrees)
        text += QString::fromUtf8("Toutes les lignes ont pu être relues.\n");
    else if (kinds.isEmpty())
        text += QString::fromUtf8("Tout ce qui a été relu a été repris, mais ne concorde pas "
                                  "en tout avec le reste du fichier.\n");
    // `kinds` already ends each entry with a newline, so it is appended as it stands.
    if (!kinds.isEmpty())
        text += QString::fromUtf8("Des données n'ont pas toutes pu être relues. Ce qui a été "
                                  "repris :\n")
                + kinds;
    // The "every line lost" and "every account lost" sentences are skipped when nothing at all was
    // kept, since the opening already says so.
    if (AllLost(report, "ecr") && !nothingKept)
        text += QString::fromUtf8("Aucune ligne d'écritures n'a pu être reprise : elles sont "
                                  "toutes perdues.\n");
    if (AllLost(report, "plancpt") && !nothingKept)
        text += QString::fromUtf8("Aucun compte du plan comptable n'a pu être repris : ils sont "
                                  "tous perdus.\n");
    return text;
}

// The years whose row was lost while lines of theirs were kept, and how to give them back.
QString LostYearsPart(const DossierFindings &findings)
{
    // No lost years means this part adds nothing.
    if (findings.lostYears.isEmpty())
        return QString();
    QString text = QString::fromUtf8("Exercices perdus, dont des écritures ont été conservées :\n");
    for (const LostYear &y : findings.lostYears)
        text += QString::fromUtf8("    exercice %1\n").arg(LostYearAsKnown(y));
    // Years without entries whose dates overlap are listed first, because they must be deleted
    // before the lost years can be recreated.
    if (!findings.emptyYearsFirst.isEmpty())
        text += QString::fromUtf8("Leurs dates sont prises par des exercices sans écritures : "
                                  "supprimez-les d'abord (menu Fichier, « Choix de "
                                  "l'exercice », « Supprimer ») :\n")
                + ListLines(findings.emptyYearsFirst);
    // The flag is given by the findings. The text explains that creating a year needs fewer than
    // two open years.
    if (findings.closeOneFirst)
        text += QString::fromUtf8("« Nouveau » n'est disponible que tant que moins de deux "
                                  "exercices sont ouverts : clôturez d'abord un exercice "
                                  "terminé (« Modifier », cochez « Clôturé »), avant chaque "
                                  "création qui le demande.\n");
    // The closing instruction applies to every case above: recreating each year with its dates
    // gives its entries and piece numbers back.
    return text
           + QString::fromUtf8("Créez-les de nouveau (menu Fichier, « Choix de l'exercice ») "
                               "avec leurs dates de début et de fin : leurs écritures et "
                               "leurs numéros de pièces leur reviendront.\n");
}

// The accounts of the chart lost, or that disagree with the rest of the file.
QString AccountsPart(const DossierFindings &findings)
{
    // Up to three headed lists, each skipped when empty. The shown account numbers are cut to
    // plancpt's numcp length, and those past ListShown are passed as `beyond` so the "autres" line
    // still counts them.
    QString text;
    auto accounts = [&](const char *heading, const QStringList &numbers) {
        if (numbers.isEmpty())
            return;
        text += QString::fromUtf8(heading) + QLatin1Char('\n');
        const qsizetype length = FieldLength("plancpt", fields::numcp);
        QStringList cut;
        // Only the first ListShown numbers are cut and kept, so ListLines shows all of `cut` and
        // counts the rest through `beyond`.
        for (const QString &number : numbers.first(std::min(numbers.size(), ListShown)))
            cut << Cut(number, length);
        text += ListLines(cut, numbers.size() - cut.size());
    };
    accounts("Comptes du plan comptable perdus :", findings.accountsLost);
    accounts("Comptes du plan comptable qui ne concordent pas avec le reste du fichier :",
             findings.accountsChanged);
    accounts("Comptes du plan comptable relus sur le disque mais inconnus du reste du fichier "
             "(copie ancienne ?) et écartés :",
             findings.accountsSetAside);
    // Untold accounts still need a heading when neither the lost list nor the changed list printed
    // one.
    if (findings.accountsUntold > 0 && findings.accountsLost.isEmpty()
        && findings.accountsChanged.isEmpty())
        text += QString::fromUtf8("Comptes du plan comptable perdus ou qui ne concordent pas avec "
                                  "le reste du fichier :\n");
    // The count of untold accounts follows whatever headings and lists came before.
    return text
           + UntoldLine(findings.accountsUntold,
                        "    … et 1 autre compte perdu ou qui ne concorde pas avec le reste du "
                        "fichier",
                        "    … et %1 autres comptes perdus ou qui ne concordent pas avec le reste "
                        "du fichier");
}

// The rows of the other tables lost, or that disagree with the rest of the file, by table.
QString RowsToCheckPart(const DossierFindings &findings)
{
    QString text;
    // One block per table: a heading, the listed rows with any untold count, and the table's
    // advice. The first letter of the words is capitalized, and count 2 forces a plural
    // participle.
    for (const DossierFindings::RowsToCheck &rows : findings.rowsToCheck) {
        const RowKind kind = KindOf(rows.table);
        QString words = kind.words ? QString::fromUtf8(kind.words) : rows.table;
        words[0] = words[0].toUpper();
        text += QString::fromUtf8("%1 %2 ou qui ne concordent pas avec le reste du fichier :\n")
                    .arg(words, Agreed("perdu", kind.feminine, 2));
        text += ListLines(rows.rows, rows.untold) + CheckOf(rows.table) + QLatin1Char('\n');
    }
    return text;
}

// Pieces are to be checked when some are named or when lost or contradicted lines were only
// counted.
bool PiecesToCheck(const DossierFindings &findings)
{
    return !findings.pieces.isEmpty() || findings.linesUntold > 0;
}

// The pieces to check against the papers; empty when there are none.
QString PiecesPart(const DossierFindings &findings)
{
    // Nothing is added when there is neither a named piece nor an untold line.
    if (!PiecesToCheck(findings))
        return QString();
    return QString::fromUtf8("Pièces à vérifier (lignes perdues ou qui ne concordent pas "
                             "avec le reste du fichier, pièce non équilibrée, compte absent "
                             "du plan comptable, date hors de l'exercice) :\n")
           + PieceLines(findings.pieces, findings.years)
           + UntoldLine(findings.linesUntold,
                        "    … et la pièce d'une autre ligne perdue ou qui ne concorde pas "
                        "avec le reste du fichier",
                        "    … et les pièces de %1 autres lignes perdues ou qui ne "
                        "concordent pas avec le reste du fichier");
}

// The accounts whose stored totals the kept lines did not give; empty when there are none.
QString TotalsOffPart(const DossierFindings &findings)
{
    // Listed when the stored totals of some accounts did not match the kept lines.
    if (findings.totalsOffLines.isEmpty())
        return QString();
    return QString::fromUtf8("Comptes dont les soldes enregistrés ne concordaient pas avec les "
                             "écritures conservées (ces écritures peuvent être une copie "
                             "ancienne, à vérifier) :\n")
           + ListLines(findings.totalsOffLines);
}

// Whether the repaired file opened (else `notReopened` says why), and what became of the
// accounts' totals.
QString TotalsSentence(TotalsAfterRepair totals, bool reopened, const QString &notReopened)
{
    // An unopened file replaces every totals sentence. RepairedNotOpened with an empty fault is
    // used when the caller gave no reason.
    if (!reopened)
        return notReopened.isEmpty() ? RepairedNotOpened({}) : notReopened;
    // Recalculated totals are stated as rebuilt from the kept lines.
    if (totals.state == TotalsAfterRepair::Recalculated)
        return QString::fromUtf8("Les soldes des comptes ont été recalculés à partir des "
                                 "écritures conservées.\n");
    // Kept totals with a known reason name that reason and ask for the offending entry to be fixed
    // before recalculating.
    if (totals.state == TotalsAfterRepair::Kept && !totals.why.isEmpty())
        return QString::fromUtf8("Les soldes des comptes n'ont pu être recalculés : %1.\nIls "
                                 "sont restés tels que la réparation les a relus et peuvent ne "
                                 "pas suivre les écritures conservées : corrigez cette "
                                 "écriture, puis lancez « Recalculer les soldes » (menu "
                                 "Environnement).\n")
            .arg(totals.why);
    // Kept totals with no reason get the generic advice, with the backup as the fallback.
    if (totals.state == TotalsAfterRepair::Kept)
        return QString::fromUtf8("Les soldes des comptes n'ont pu être recalculés à partir des "
                                 "écritures conservées.\nIls sont restés tels que la "
                                 "réparation les a relus et peuvent ne pas les suivre : lancez "
                                 "« Recalculer les soldes » (menu Environnement) et, s'il "
                                 "échoue, restaurez votre dernière sauvegarde.\n");
    // Any other state adds no sentence.
    return QString();
}

// What to do now: restore the last backup when every line or account was lost, check the
// pieces named (a closed year of theirs reopened first), check the data where something was
// lost, else compare with the last backup.
QString AdviceSentence(const RepairReport &report, const DossierFindings &findings, bool toCheck)
{
    // Restoring the backup comes first whenever nothing was kept, or every line or every account
    // was lost. Otherwise the pieces are checked, then the data, then the data is compared with
    // the backup.
    if (NothingKept(report) || AllLost(report, "ecr") || AllLost(report, "plancpt"))
        return QString::fromUtf8("Restaurez votre dernière sauvegarde : le fichier endommagé "
                                 "reste conservé à côté.");
    // A closed year is any piece's numex that is listed in findings.closedYears. It adds the
    // reopening advice.
    const bool closedYear = std::any_of(
        findings.pieces.cbegin(), findings.pieces.cend(),
        [&findings](const PieceToCheck &p) { return findings.closedYears.contains(p.numex); });
    // The advice to check pieces wins over the generic advice whenever PiecesToCheck is true.
    if (PiecesToCheck(findings))
        return QString::fromUtf8("Vérifiez ces pièces avec vos justificatifs : ouvrez "
                                 "celle qui n'est plus équilibrée en modification depuis la "
                                 "saisie de son mois (menu Saisie, cochez « Visualiser les "
                                 "écritures validées », puis « modifier ») et complétez-la.")
               + (closedYear ? QLatin1Char(' ') + ReopenClosedYearAdvice() : QString())
               + QString::fromUtf8(" Ou restaurez votre dernière sauvegarde : le fichier "
                                   "endommagé reste conservé à côté.");
    // `toCheck` is set by RepairedNotice when something was lost or contradicted.
    if (toCheck)
        return QString::fromUtf8("Vérifiez vos données avec vos justificatifs, ou restaurez "
                                 "votre dernière sauvegarde : le fichier endommagé reste "
                                 "conservé à côté.");
    return QString::fromUtf8("Vérifiez vos données en les comparant à votre dernière "
                             "sauvegarde.");
}

}   // namespace

// Assembles the notice in a fixed order: opening, what was read, lost years, accounts, other rows,
// pieces, totals off, the totals sentence and the advice. Each empty part adds nothing.
QString RepairedNotice(const QString &path, const RepairReport &report, TotalsAfterRepair totals,
                       bool reopened, const DossierFindings &findings, const QString &notReopened)
{
    // Totals that the recalculation rebuilt from the lines lost nothing the user typed.
    const bool totalsRebuilt = totals.state == TotalsAfterRepair::Recalculated && reopened;
    // Collects one KindLine per table that lost rows, plus the unplaced-rows line. A non-empty
    // result means some data was lost.
    QString kinds;
    // A row the file's own indexes contradict, or know and was lost, even where the findings do
    // not name it.
    bool witnessed = false;
    // When the totals were rebuilt and the file reopened, the soldcpt table is skipped. Its losses
    // are not reported, and its witnessed rows are not counted.
    for (const platform::db::RepairedTable &t : report.tables) {
        if (totalsRebuilt && t.Is(QLatin1String("soldcpt")))
            continue;
        if (t.RowsLost())
            kinds += KindLine(t);
        witnessed = witnessed || !t.witnessed.isEmpty() || t.witnessedCount > 0;
    }
    // Unplaced rows count as lost data, so they make `kinds` non-empty and steer the opening
    // sentence and the advice.
    kinds += UnplacedLine(report.unplaced);
    // Something kept disagrees with the rest of the file.
    const bool disagrees = !findings.IsEmpty() || witnessed;
    // The advice is told to ask for checks whenever something was lost or something kept
    // disagrees.
    return RepairedOpening(path, report) + ReadSentences(report, kinds, disagrees)
           + LostYearsPart(findings) + AccountsPart(findings) + RowsToCheckPart(findings)
           + PiecesPart(findings) + TotalsOffPart(findings)
           + TotalsSentence(totals, reopened, notReopened)
           + AdviceSentence(report, findings, !kinds.isEmpty() || disagrees);
}

// `held` takes priority over `fault`: another running instance is named, and the fault is not
// mentioned.
QString RepairedNotOpened(std::optional<platform::WriteFault> fault, bool held)
{
    // The shared start of both sentences, which end with a newline so the advice can follow.
    const QString sentence = QString::fromUtf8("La base réparée n'a pu être ouverte");
    if (held)
        return sentence
               + QString::fromUtf8(" : un autre exemplaire du logiciel en cours d'exécution "
                                   "l'utilise.\n");
    return platform::WithWriteCause(sentence, fault) + QLatin1Char('\n');
}

// Shown after the repair gave up on a file that kept changing. The text says nothing was repaired
// or set aside.
QString ModifiedElsewhereNotice(const QString &path)
{
    return QString::fromUtf8("La base de données %1 est modifiée par un autre programme pendant "
                             "sa réparation : le logiciel y a renoncé après trois essais.\nElle "
                             "n'a pas été réparée et rien n'a été mis à côté. Fermez le "
                             "programme qui l'utilise (un outil de synchronisation ou de "
                             "sauvegarde, par exemple), puis rouvrez le dossier.")
        .arg(path);
}

// `written` chooses between "modified" and "replaced". Both lead to the same ending: the file now
// opens without damage and is used as it is.
QString RepairOvertakenNotice(const QString &path, bool written)
{
    return (written ? QString::fromUtf8("La base de données %1 a été modifiée par un autre "
                                        "programme pendant sa réparation")
                    : QString::fromUtf8("La base de données %1 a été remplacée par un autre "
                                        "fichier pendant sa réparation"))
               .arg(path)
           + QString::fromUtf8(" : le fichier qui porte son nom s'ouvre maintenant sans dommage, "
                               "et c'est lui qui est utilisé.\nIl n'a pas été réparé et rien "
                               "n'a été mis à côté. Vérifiez qu'il contient bien vos dernières "
                               "écritures.");
}

// Shown when a repair happened during an opening that stopped before it could report what was
// kept. Possible loss is assumed.
QString UntoldRepairNotice(const QString &path)
{
    return QString::fromUtf8(
               "La base de données %1 était endommagée : elle a été réparée lors "
               "d'une ouverture interrompue avant d'avoir pu dire ce qui a été "
               "repris : des données ont pu être perdues.\nVérifiez vos données avec vos "
               "justificatifs, ou restaurez votre dernière sauvegarde : le fichier "
               "endommagé reste conservé à côté.")
        .arg(path);
}

// Names the step of the repair that failed. Every outcome ends with the statement that the files
// were left unchanged, and some steps add advice.
QString RepairFailedNotice(const QString &path, RepairStep step,
                           std::optional<platform::WriteFault> fault, bool refusesWriting)
{
    const QString head =
        QString::fromUtf8("La réparation de la base de données %1 n'a pu aboutir : ").arg(path);
    const QString unchanged = QString::fromUtf8("\nLes fichiers sont restés en l'état.");
    switch (step) {
    // Nothing recovered: a read error is worded as a disk problem with a retry, and any other
    // cause is sent to the backup.
    case RepairStep::NothingRecovered:
        // The disk that could not read the file may read it whole at the next opening.
        if (fault == platform::WriteFault::ReadError)
            return head + platform::WithReadCause(QString::fromUtf8("le fichier n'a pu être lu"))
                   + unchanged
                   + QString::fromUtf8("\nVérifiez le disque, puis rouvrez le dossier.");
        return head + QString::fromUtf8("aucune donnée n'a pu y être relue.") + unchanged
               + QString::fromUtf8("\nRestaurez votre dernière sauvegarde.");
    case RepairStep::Rebuild:
        // Rebuild: a read error comes first, then any other fault with its write cause. With no
        // fault, `refusesWriting` adds the write-protection hint.
        if (fault == platform::WriteFault::ReadError)
            return head
                   + platform::WithReadCause(QString::fromUtf8("la base réparée n'a pu être relue"))
                   + unchanged;
        if (fault)
            return head
                   + platform::WithWriteCause(
                       QString::fromUtf8("la base réparée n'a pu être écrite"), fault)
                   + unchanged;
        return head
               + QString::fromUtf8(refusesWriting
                                       ? "la base réparée n'a pu être écrite dans son dossier "
                                         "(protégé en écriture ?)."
                                       : "la base réparée n'a pu être écrite dans son dossier.")
               + unchanged;
    // Setting the damaged file aside failed. Its write cause is given even when `fault` is empty.
    case RepairStep::SetAside:
        return head
               + platform::WithWriteCause(
                   QString::fromUtf8("le fichier endommagé n'a pu être mis de côté"), fault)
               + unchanged;
    // Moving the repaired file into place failed.
    case RepairStep::PutInPlace:
        return head
               + platform::WithWriteCause(
                   QString::fromUtf8("la base réparée n'a pu prendre sa place"), fault)
               + unchanged;
    // Another running instance of the program changed the database during the repair.
    case RepairStep::Replaced:
        return head
               + QString::fromUtf8("un autre exemplaire du logiciel en cours d'exécution l'a "
                                   "modifiée entre-temps.")
               + unchanged;
    // Another program changed the database during the repair.
    case RepairStep::Written:
        return head + QString::fromUtf8("un autre programme l'a modifiée entre-temps.") + unchanged;
    }
    // Reached only for a step value outside the cases above, and gives only the head and the
    // "unchanged" sentence.
    return head + unchanged;
}

// An empty `kept` returns an empty string, so callers can append the result whether or not a
// backup was kept. Otherwise the text starts with a newline, ready to follow another notice.
QString BackupKeptAfterRepairNotice(const QString &kept)
{
    if (kept.isEmpty())
        return QString();
    return QString::fromUtf8("\nVotre prochaine sauvegarde ne remplacera pas la précédente, faite "
                             "avant cette réparation : votre dernière sauvegarde est conservée "
                             "sous le nom %1, à côté de la nouvelle copie, jusqu'à ce que vous "
                             "la supprimiez.")
        .arg(kept);
}

}   // namespace app
