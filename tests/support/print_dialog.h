// The print dialog (window Frmtextprint) under a ScriptedUi: the script each print dialog shown
// runs, and its buttons pressed by name.
//
//   testsupport::PrintWhenAsked(ui);   // every print dialog shown prints ("Imprimer")
//   testsupport::OnPrintDialog(ui, [](QWidget *w) { testsupport::PressExport(w); ... });
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace testsupport {

class ScriptedUi;

inline const QString PrintDialogName = QStringLiteral("Frmtextprint");

// The dialog's buttons: "Imprimer", "Annuler" and "Export.==> excel".
void PressPrint(QWidget *dialog);
void PressCancel(QWidget *dialog);
void PressExport(QWidget *dialog);
// Exports the grid, then leaves with "Annuler".
void ExportThenCancel(QWidget *dialog);

// Each print dialog shown runs `script`.
void OnPrintDialog(ScriptedUi &ui, std::function<void(QWidget *)> script);
// Each print dialog shown prints as it comes.
void PrintWhenAsked(ScriptedUi &ui);

}   // namespace testsupport
