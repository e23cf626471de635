// One measured figure of a benchmark and the table that prints them: the operation's time, the
// reference it is compared with (plain SQLite or the sqlite3 shell doing the same work, measured
// in the same run), their ratio and the goal the ratio must meet, and, where the reference was
// changed for a fairer one, the former reference and its ratio, so that figures can still be
// compared with older runs.
#pragma once

#include <QList>
#include <QString>

namespace bench {

struct Figure {
    QString what;
    double ms = 0;
    QString reference;        // empty when the figure has none
    double referenceMs = 0;   // negative when the reference could not be measured
    double ratio = -1;        // negative when there is none
    double goal = 0;          // the highest ratio the goal allows; 0 when there is no goal
    QString note;
    QString formerReference;        // empty when the reference was never changed
    double formerReferenceMs = 0;   // negative when it could not be measured
};

// A figure against its reference: the ratio is ms / referenceMs.
Figure Compared(const QString &what, double ms, const QString &reference, double referenceMs,
                double goal = 0, const QString &note = {});
// The figure with its former reference beside it (no goal).
Figure WithFormer(Figure figure, const QString &reference, double referenceMs);
// A figure with no reference.
Figure Alone(const QString &what, double ms, const QString &note = {});

// Prints the figures as one table under `title`; true when every goal is met.
bool PrintFigures(const QString &title, const QList<Figure> &figures);

}   // namespace bench
