// The table of a benchmark's figures.
#include "bench/figures.h"

#include <cstdio>

namespace bench {

Figure Compared(const QString &what, double ms, const QString &reference, double referenceMs,
                double goal, const QString &note)
{
    Figure f{what, ms, reference, referenceMs, -1, goal, note};
    if (referenceMs > 0)
        f.ratio = ms / referenceMs;
    return f;
}

Figure Alone(const QString &what, double ms, const QString &note)
{
    return Figure{what, ms, {}, 0, -1, 0, note};
}

bool PrintFigures(const QString &title, const QList<Figure> &figures)
{
    std::printf("%s\n", qPrintable(title));
    std::printf("%-40s %10s  %-34s %10s %8s %7s %s\n", "figure", "ms", "reference", "ref ms",
                "ratio", "goal", "");
    bool allMet = true;
    for (const Figure &f : figures) {
        const QString refMs = f.reference.isEmpty() ? QString()
                              : f.referenceMs < 0   ? QStringLiteral("n/a")
                                                    : QString::number(f.referenceMs, 'f', 1);
        const QString ratio = f.ratio < 0 ? QString() : QString::number(f.ratio, 'f', 3);
        const QString goal = f.goal > 0 ? QStringLiteral("<=") + QString::number(f.goal)
                                        : QString();
        QString verdict;
        if (f.goal > 0) {
            const bool met = f.ratio >= 0 && f.ratio <= f.goal;
            allMet = allMet && met;
            verdict = met ? QStringLiteral("met") : QStringLiteral("NOT MET");
        }
        std::printf("%-40s %10.2f  %-34s %10s %8s %7s %s%s%s\n", qPrintable(f.what), f.ms,
                    qPrintable(f.reference), qPrintable(refMs), qPrintable(ratio),
                    qPrintable(goal), qPrintable(verdict), f.note.isEmpty() ? "" : "  ",
                    qPrintable(f.note));
    }
    return allMet;
}

} // namespace bench
