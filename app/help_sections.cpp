// Where the help of a window lies among the pages shipped beside the program.
#include "app/help_sections.h"

#include "platform/system/paths.h"

#include <QDir>

namespace app {
namespace {

struct Entry {
    const char *name;
    const char *page;
    const char *anchor;
};

// Windows with a "?" button, then the page names the windows leave in HelpPage.
constexpr Entry Sections[] = {
    {"frmdos", "demarrage.htm", "dossiers"},
    {"frmdosm", "demarrage.htm", "dossier"},
    {"Lexo", "fichier.htm", "exercices"},
    {"Fsm", "saisie.htm", "choix-du-mois"},
    {"Secr", "saisie.htm", "piece"},
    {"Frapb1", "saisie.htm", "rapprochement"},
    {"Frapb2", "saisie.htm", "releves"},
    {"L2035", "parametrage.htm", "lignes-2035"},
    {"F2035m", "parametrage.htm", "ligne-2035"},
    {"Plancp", "parametrage.htm", "plan-comptable"},
    {"plancpm", "parametrage.htm", "compte"},
    {"Lect", "parametrage.htm", "modeles"},
    {"sommaire.htm", "sommaire.htm", ""},
    {"saisie-ecritures.htm", "saisie.htm", "saisie"},
    {"exercice-comptable.htm", "fichier.htm", "exercices"},
    {"plan-comptable.htm", "parametrage.htm", "plan-comptable"},
    {"piece-modele.htm", "parametrage.htm", "modeles"},
};

} // namespace

HelpSection HelpSectionOf(const QString &name, bool *known)
{
    for (const Entry &e : Sections) {
        if (name == QLatin1String(e.name)) {
            if (known)
                *known = true;
            return {QString::fromLatin1(e.page), QString::fromLatin1(e.anchor)};
        }
    }
    if (known)
        *known = false;
    return {name, QString()};
}

QStringList HelpSectionNames()
{
    QStringList names;
    for (const Entry &e : Sections)
        names << QString::fromLatin1(e.name);
    return names;
}

QString HelpFolder()
{
    return QDir(platform::LibraryFolder()).filePath(QStringLiteral("help"));
}

} // namespace app
