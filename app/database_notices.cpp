// What the user is told about the databases.
#include "app/database_notices.h"

#include <QFileInfo>

namespace app {

using platform::db::RepairReport;
using platform::db::RepairStep;

QString AlreadyOpenNotice(const QString &path)
{
    return QString::fromUtf8("Le logiciel est déjà ouvert : la base de données %1 est utilisée "
                             "par un autre exemplaire en cours d'exécution.\nFermez-le avant de "
                             "relancer le logiciel.")
        .arg(path);
}

QString RefusedTemplateNotice(const QString &path)
{
    return QString::fromUtf8("La base de données modèle %1 est illisible ou incomplète (fichier "
                             "vide ou copie interrompue ?) : elle n'a pas été utilisée et aucune "
                             "base n'a été mise à niveau avec elle.\nElle est laissée en place : "
                             "remplacez-la par le fichier livré avec la mise à jour.")
        .arg(path);
}

QString DamageFoundNotice(const QString &path, const QString &folder, bool marked,
                          bool refusedWrite)
{
    QString text = QString::fromUtf8("La base de données %1 est endommagée : la vérification "
                                     "faite pendant votre travail l'a trouvée.\n%2 avant sa "
                                     "réparation.\n")
                       .arg(path, refusedWrite
                                      ? QString::fromUtf8("Ce que vous venez de faire n'y a pas "
                                                          "été enregistré, et plus rien ne le "
                                                          "sera")
                                      : QString::fromUtf8("Plus rien n'y sera enregistré"));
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
    return text
           + QString::fromUtf8(", puis vérifiez vos données en les comparant à votre "
                               "dernière sauvegarde.");
}

QString DiskFaultAtOpeningNotice(const QString &path, std::optional<platform::WriteFault> fault)
{
    return platform::WithWriteCause(QString::fromUtf8("La base de données %1 n'a pu être "
                                                      "ouverte")
                                        .arg(path),
                                    fault)
           + QString::fromUtf8("\nRien n'y a été modifié : libérez de la place sur le disque "
                               "ou vérifiez-le, puis recommencez.");
}

QString WriteRefusedNotice(const QString &path, platform::db::WriteRefusal why)
{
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
    const char *table;
    const char *words;
    bool feminine;
};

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

// "comptes du plan comptable : 109 repris, 3 relus sur le disque mais illisibles".
QString KindLine(const platform::db::RepairedTable &t)
{
    QString words = t.name;
    bool feminine = false;
    for (const RowKind &k : RowKinds) {
        if (t.name.compare(QLatin1String(k.table), Qt::CaseInsensitive) == 0) {
            words = QString::fromUtf8(k.words);
            feminine = k.feminine;
        }
    }
    // A past participle agreed with the kind and with a count.
    auto agreed = [feminine](const char *stem, qint64 count) {
        QString word = QString::fromUtf8(stem);
        if (feminine)
            word += QLatin1Char('e');
        if (count > 1 && !word.endsWith(QLatin1Char('s')))
            word += QLatin1Char('s');
        return word;
    };
    QString line = QString::fromUtf8("    %1 : %2 %3")
                       .arg(words, QString::number(t.recovered), agreed("repris", t.recovered));
    if (t.unreadable > 0)
        line += QString::fromUtf8(", %1 %2 sur le disque mais illisible%3")
                    .arg(QString::number(t.unreadable), agreed("relu", t.unreadable),
                         t.unreadable > 1 ? QStringLiteral("s") : QString());
    if (t.pagesLost)
        line += QString::fromUtf8(" ; une partie du fichier qui en contenait n'a pu être relue : "
                                  "d'autres ont pu être %1")
                    .arg(agreed("perdu", 2));
    return line + QLatin1Char('\n');
}

}   // namespace

QString RepairedNotice(const QString &path, const RepairReport &report, TotalsAfterRepair totals,
                       bool reopened, const QList<PieceToCheck> &pieces)
{
    QString text = QString::fromUtf8("La base de données %1 était endommagée : elle a été "
                                     "réparée.\nLe fichier endommagé est conservé à côté, sous le "
                                     "nom %2.\n")
                       .arg(path, QFileInfo(report.damagedPath).fileName());
    // Totals that the recalculation rebuilt from the lines lost nothing the user typed.
    const bool totalsRebuilt = totals.state == TotalsAfterRepair::Recalculated && reopened;
    QString kinds;
    for (const platform::db::RepairedTable &t : report.tables) {
        if (t.RowsLost() && !(totalsRebuilt && t.name == QLatin1String("soldcpt")))
            kinds += KindLine(t);
    }
    if (report.unplaced > 0)
        kinds += QString::fromUtf8("    %1 enregistrement%2 relu%2 sur le disque n'a pu être "
                                   "rattaché à aucune table et a été écarté\n")
                     .arg(report.unplaced)
                     .arg(report.unplaced > 1 ? QStringLiteral("s") : QString());
    if (kinds.isEmpty())
        text += QString::fromUtf8("Toutes les lignes ont pu être relues.\n");
    else
        text += QString::fromUtf8("Des données n'ont pu être toutes relues. Ce qui a été "
                                  "repris :\n")
                + kinds;
    if (!pieces.isEmpty()) {
        text += QString::fromUtf8("Pièces qui ont perdu des lignes ou ne sont plus "
                                  "équilibrées :\n");
        // The first ones, so that the message stays on the screen.
        constexpr int Shown = 20;
        for (const PieceToCheck &p : pieces.first(std::min<qsizetype>(pieces.size(), Shown)))
            text += QString::fromUtf8("    journal %1, exercice %2, pièce %3\n")
                        .arg(p.jocod, QString::number(p.numex), QString::number(p.pinum));
        if (pieces.size() > Shown)
            text += QString::fromUtf8("    … et %1 autres\n").arg(pieces.size() - Shown);
    }
    if (!reopened)
        text += QString::fromUtf8("La base réparée n'a pu être ouverte.\n");
    else if (totals.state == TotalsAfterRepair::Recalculated)
        text += QString::fromUtf8("Les soldes des comptes ont été recalculés à partir des "
                                  "écritures conservées.\n");
    else if (totals.state == TotalsAfterRepair::Kept && !totals.why.isEmpty())
        text += QString::fromUtf8("Les soldes des comptes n'ont pu être recalculés : %1.\nIls "
                                  "sont restés tels que la réparation les a relus et peuvent ne "
                                  "pas suivre les écritures conservées : corrigez cette "
                                  "écriture, puis lancez « Recalculer les soldes » (menu "
                                  "Environnement).\n")
                    .arg(totals.why);
    else if (totals.state == TotalsAfterRepair::Kept)
        text += QString::fromUtf8("Les soldes des comptes n'ont pu être recalculés à partir des "
                                  "écritures conservées.\nIls sont restés tels que la "
                                  "réparation les a relus et peuvent ne pas les suivre : lancez "
                                  "« Recalculer les soldes » (menu Environnement) et, s'il "
                                  "échoue, restaurez votre dernière sauvegarde.\n");
    if (!pieces.isEmpty())
        return text
               + QString::fromUtf8("Vérifiez ces pièces avec vos justificatifs, ou restaurez "
                                   "votre dernière sauvegarde : le fichier endommagé reste "
                                   "conservé à côté.");
    if (!kinds.isEmpty())
        return text
               + QString::fromUtf8("Vérifiez vos données avec vos justificatifs, ou restaurez "
                                   "votre dernière sauvegarde : le fichier endommagé reste "
                                   "conservé à côté.");
    return text
           + QString::fromUtf8("Vérifiez vos données en les comparant à votre dernière "
                               "sauvegarde.");
}

QString RepairFailedNotice(const QString &path, RepairStep step,
                           std::optional<platform::WriteFault> fault)
{
    const QString head =
        QString::fromUtf8("La réparation de la base de données %1 n'a pu aboutir : ").arg(path);
    const QString unchanged = QString::fromUtf8("\nLes fichiers sont restés en l'état.");
    switch (step) {
    case RepairStep::NothingRecovered:
        return head + QString::fromUtf8("aucune donnée n'a pu y être relue.") + unchanged
               + QString::fromUtf8("\nRestaurez votre dernière sauvegarde.");
    case RepairStep::Rebuild:
        if (fault)
            return head
                   + platform::WithWriteCause(
                       QString::fromUtf8("la base réparée n'a pu être écrite"), fault)
                   + unchanged;
        return head
               + QString::fromUtf8("la base réparée n'a pu être écrite dans son dossier "
                                   "(protégé en écriture ?).")
               + unchanged;
    case RepairStep::SetAside:
        return head
               + platform::WithWriteCause(
                   QString::fromUtf8("le fichier endommagé n'a pu être mis de côté"), fault)
               + unchanged;
    case RepairStep::PutInPlace:
        return head
               + platform::WithWriteCause(
                   QString::fromUtf8("la base réparée n'a pu prendre sa place"), fault)
               + unchanged;
    }
    return head + unchanged;
}

}   // namespace app
