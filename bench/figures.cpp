// The table of a benchmark's figures.
#include "bench/figures.h"

#include "bench/machine.h"

#include <cstdio>

namespace bench {

Figure Compared(const QString &what, double ms, const QString &reference, double referenceMs,
                double goal, const QString &note)
{
    Figure f;
    f.what = what;
    f.ms = ms;
    f.reference = reference;
    f.referenceMs = referenceMs;
    f.goal = goal;
    f.note = note;
    // The ratio is set only for a positive reference time; a reference that could not be measured
    // (negative) or took 0 ms leaves it at -1, and PrintFigures then counts any goal on that
    // figure as not met. For example, 150 ms against 100 ms gives 1.5, which meets a goal of 1.5.
    if (referenceMs > 0)
        f.ratio = ms / referenceMs;
    return f;
}

Figure WithFormer(Figure figure, const QString &reference, double referenceMs)
{
    // The goal and ratio of the figure are kept as they are; the former reference only adds two
    // columns, and its ratio is worked out when the table is printed.
    figure.formerReference = reference;
    figure.formerReferenceMs = referenceMs;
    return figure;
}

Figure Alone(const QString &what, double ms, const QString &note)
{
    Figure f;
    f.what = what;
    f.ms = ms;
    f.note = note;
    return f;
}

namespace {

QString MsText(double ms)
{
    return ms < 0 ? QStringLiteral("n/a") : QString::number(ms, 'f', 1);
}

QString RatioText(double ms, double referenceMs)
{
    // Empty when either time is negative or the reference is 0, so a former reference that failed
    // shows "n/a" for its time and no ratio.
    return ms < 0 || referenceMs <= 0 ? QString() : QString::number(ms / referenceMs, 'f', 3);
}

}   // namespace

bool PrintFigures(const QString &title, const QList<Figure> &figures)
{
    std::printf("%s\n", qPrintable(title));
    PrintLoad();
    std::printf("%-40s %10s  %-40s %10s %8s %7s %-7s  %-36s %10s %8s %s\n", "figure", "ms",
                "reference", "ref ms", "ratio", "goal", "", "former reference", "ref ms", "ratio",
                "");
    // Stays true when no figure has a goal; only figures with a positive goal can clear it.
    bool allMet = true;
    for (const Figure &f : figures) {
        // The reference time column is blank for a figure with no reference, and "n/a" for a
        // reference that was named but could not be measured.
        const QString refMs = f.reference.isEmpty() ? QString() : MsText(f.referenceMs);
        const QString ratio = f.ratio < 0 ? QString() : QString::number(f.ratio, 'f', 3);
        const QString goal = f.goal > 0 ? QStringLiteral("<=") + QString::number(f.goal)
                                        : QString();
        QString verdict;
        if (f.goal > 0) {
            // A missing ratio (-1) fails the goal rather than passing it.
            const bool met = f.ratio >= 0 && f.ratio <= f.goal;
            allMet = allMet && met;
            verdict = met ? QStringLiteral("met") : QStringLiteral("NOT MET");
        }
        const bool former = !f.formerReference.isEmpty();
        std::printf(
            "%-40s %10.2f  %-40s %10s %8s %7s %-7s  %-36s %10s %8s %s\n", qPrintable(f.what), f.ms,
            qPrintable(f.reference), qPrintable(refMs), qPrintable(ratio), qPrintable(goal),
            qPrintable(verdict), qPrintable(f.formerReference),
            former ? qPrintable(MsText(f.formerReferenceMs)) : "",
            former ? qPrintable(RatioText(f.ms, f.formerReferenceMs)) : "", qPrintable(f.note));
    }
    return allMet;
}

}   // namespace bench
