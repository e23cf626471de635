// Where the help of a window lies among the pages shipped beside the program.
#include "app/help_sections.h"

#include "platform/system/paths.h"

#include <QDir>

namespace app {
namespace {

// One row of the table: the window or page name looked up, its page file, and the anchor within
// that page. An empty anchor means the top of the page.
struct Entry {
    const char *name;
    const char *page;
    const char *anchor;
};

// Every window by menu group (those with a "?" button open theirs), then the page names that the
// windows leave in HelpPage.
constexpr Entry Sections[] = {
    {"Accueil", "demarrage.htm", "accueil"},
    {"frmLogin", "demarrage.htm", "login"},
    {"Frmmp", "demarrage.htm", "mot-de-passe"},
    {"frmdos", "demarrage.htm", "dossiers"},
    {"frmdosm", "demarrage.htm", "dossier"},
    {"Mnorme", "demarrage.htm", "mise-a-niveau"},
    {"Fcpt", "fichier.htm", "fenetre-principale"},
    {"Lexo", "fichier.htm", "exercices"},
    {"Lexon", "fichier.htm", "exercice"},
    {"Fecgen", "fichier.htm", "fec"},
    {"Fsauv", "fichier.htm", "sauvegarde"},
    {"Fsm", "saisie.htm", "choix-du-mois"},
    {"Fsais", "saisie.htm", "mois"},
    {"Secr", "saisie.htm", "piece"},
    {"Farreteg", "saisie.htm", "validation"},
    {"Farrete", "saisie.htm", "validation-mois"},
    {"Frapb1", "saisie.htm", "rapprochement"},
    {"Frapb1i", "saisie.htm", "rapprochement-compte"},
    {"Frapb2", "saisie.htm", "releves"},
    {"Frapb1m", "saisie.htm", "releve"},
    {"Frapb2m", "saisie.htm", "ligne-banque"},
    {"Sdate", "saisie.htm", "date-releve"},
    {"Fsmb", "saisie.htm", "choix-du-mois-banque"},
    {"Vbal", "voir.htm", "balance"},
    {"Vgl", "voir.htm", "grand-livre"},
    {"Vglm", "voir.htm", "grand-livre-mois"},
    {"Vjour", "voir.htm", "journal"},
    {"Vjourd", "voir.htm", "piece"},
    {"Vcomptd", "voir.htm", "detail-compte"},
    {"V2035", "voir.htm", "declaration-2035"},
    {"Vbali", "voir.htm", "comptes-ligne-2035"},
    {"Frmtextprint", "voir.htm", "impression"},
    {"Frepert", "voir.htm", "export"},
    {"Fpl", "voir.htm", "orientation"},
    {"Fimportr", "importer.htm", "import-recettes"},
    {"L2035", "parametrage.htm", "lignes-2035"},
    {"F2035m", "parametrage.htm", "ligne-2035"},
    {"Plancp", "parametrage.htm", "plan-comptable"},
    {"plancpm", "parametrage.htm", "compte"},
    {"Lect", "parametrage.htm", "modeles"},
    {"Lects", "parametrage.htm", "modele"},
    {"Csold", "environnement.htm", "recalcul"},
    {"Frs", "environnement.htm", "raison-sociale"},
    {"sommaire.htm", "sommaire.htm", ""},
    {"saisie-ecritures.htm", "saisie.htm", "saisie"},
    {"exercice-comptable.htm", "fichier.htm", "exercices"},
    {"plan-comptable.htm", "parametrage.htm", "plan-comptable"},
    {"piece-modele.htm", "parametrage.htm", "modeles"},
};

} // namespace

HelpSection HelpSectionOf(const QString &name, bool *known)
{
    // The table is walked in order and the first exact match wins. The comparison is
    // case-sensitive, so "Plancp" and "plancpm" are separate rows.
    for (const Entry &e : Sections) {
        if (name == QLatin1String(e.name)) {
            // `known` is optional; a null pointer means the caller does not want to know.
            if (known)
                *known = true;
            return {QString::fromLatin1(e.page), QString::fromLatin1(e.anchor)};
        }
    }
    if (known)
        *known = false;
    // A name the table lacks is returned as its own page with no anchor. For example,
    // "releves.htm" gives the page "releves.htm" and the anchor "".
    return {name, QString()};
}

QStringList HelpSectionNames()
{
    QStringList names;
    // Names come back in table order: the windows by menu group first, then the page names.
    for (const Entry &e : Sections)
        names << QString::fromLatin1(e.name);
    return names;
}

QString HelpFolder()
{
    // This is the folder "help" under the library folder, joined by QDir.
    return QDir(platform::LibraryFolder()).filePath(QStringLiteral("help"));
}

} // namespace app
