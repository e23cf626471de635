// Frepert, "Sauvegarde": confirms or chooses the folder that receives the export's files; it
// opens on the folder the print dialog proposes and creates a missing folder on request.
#pragma once

#include "platform/forms/form.h"
#include "platform/forms/labels.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace genlib {

class Frepert : public platform::Form {
    Q_OBJECT
public:
    explicit Frepert(QWidget *parent = nullptr);

    // The folder browser: the folder chosen followed by the separator, "" when cancelled.
    QString BrowseDir(const QString &title);
    // True when the folder exists or was created at the user's request.
    bool fmd(const QString &path);

    void Command1_Click();   // "Ok"
    void Command2_Click();   // "Annuler"
    void Command3_Click();   // "Rechercher"

    QGroupBox *Frame1;
    platform::Label *Label1;
    QLineEdit *Text1;
    platform::Label *Label2;
    QPushButton *Command3;
    QGroupBox *Frame2;
    QPushButton *Command1;
    QPushButton *Command2;
};

}   // namespace genlib
