// HeadlessCalc: while it lives, the workbook placement runs for real but in a LibreOffice of its
// own (no window, a private user profile in a temporary folder, its own connection pipe). Once
// the text is placed, the open document is stored as CSV (UTF-8, tab-separated, texts quoted,
// numbers and dates not, each cell as LibreOffice shows it) to csvPath(), what its cells and
// columns hold is described in details(), and that LibreOffice ends. Puts back the hook it found
// when it ends.
#pragma once

#include "platform/system/hooks.h"
#include "platform/system/run_program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

namespace testsupport {

class HeadlessCalc {
public:
    HeadlessCalc() : saved_(platform::hooks().runProgram)
    {
        platform::hooks().runProgram = [this](const platform::ProgramRun &run) {
            platform::ProgramRun headless = run;
            headless.args << QStringLiteral("--headless") << QStringLiteral("--profile")
                          << QUrl::fromLocalFile(dir_.filePath(QStringLiteral("profile")))
                                 .toString(QUrl::FullyEncoded)
                          << QStringLiteral("--pipe")
                          << QStringLiteral("tavrin-test-%1-%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(++calls_)
                          << QStringLiteral("--test-copy") << csvPath();
            return platform::RunProgram(headless);
        };
    }
    ~HeadlessCalc() { platform::hooks().runProgram = saved_; }
    HeadlessCalc(const HeadlessCalc &) = delete;
    HeadlessCalc &operator=(const HeadlessCalc &) = delete;

    QString csvPath() const { return dir_.filePath(QStringLiteral("placed.csv")); }
    // The stored copy's text; empty when there is none.
    QString csv() const
    {
        QFile f(csvPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The placed document: "cells", one object per cell that is not empty ("cell" its address
    // such as "B6", "shown" its text as shown, "format" its number format's code and "locale" that
    // format's language, "fr-FR"); "columns", one object per column up to the last used
    // ("width" in hundredths of a millimetre, "optimal" whether it has the width of its content);
    // "newSheetName", the first sheet's name of a new spreadsheet, in the office's language.
    QJsonObject details() const
    {
        QFile f(csvPath() + QStringLiteral(".json"));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                           : QJsonObject();
    }
    int calls() const { return calls_; }

private:
    QTemporaryDir dir_;
    decltype(platform::Hooks::runProgram) saved_;
    int calls_ = 0;
};

}   // namespace testsupport
