// The toolkit's own file and folder chooser as the program shows it. The toolkit's French
// translations leave three things to the system's locale or untranslated in its list: the type
// of a folder ("Folder"), the sizes and the dates of modification ("Dec"). Its list shows them
// in French here, and the chooser opens wide enough for each column to show its heading whole.
// A desktop that brings a chooser of its own shows that one, in the desktop's language.
#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace platform {

// The file to open, "" when cancelled. `filter` as the toolkit takes it ("Fichiers (*.csv)").
QString ChooseOpenFileInDialog(QWidget *parent, const QString &title, const QString &folder,
                               const QString &filter);
// The folder chosen, "" when cancelled.
QString ChooseFolderInDialog(QWidget *parent, const QString &title, const QString &start);

}   // namespace platform
