// The machine a benchmark runs on and what an operation costs the benchmark's process: the load
// of the machine (the other work sharing the cores with a figure), and an operation's wall time,
// CPU time, peak memory, split into heap and file mapped, and bytes read. Kept apart from the rest of the
// benchmarks' code so that a benchmark of the lowest floor can print them too.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace bench {

// The middle value (0 for none).
double Median(std::vector<double> values);

// "load 3.12 2.80 1.95 (1, 5, 15 min), 4/312 running, 8 cores", from /proc/loadavg.
QString MachineLoad();

// Prints MachineLoad() on a line of its own: every benchmark prints it beside its figures.
void PrintLoad();

// What an operation cost the process, in every one of its threads.
struct Cost {
    double wallMs = 0;
    double cpuMs = 0;          // user + system
    double peakMb = 0;         // the resident set's high-water mark while it ran
    double peakHeapMb = 0;     // the largest anonymous resident memory seen while it ran
    double peakMappedMb = 0;   // the largest file-backed resident memory seen while it ran
    double heapBeforeMb = 0;   // the anonymous resident memory the process held before it
    double readBytes = 0;      // the bytes read through read calls (a mapping's reads are not);
                               // negative when the kernel keeps no count
};

// Runs `work` and measures it. The high-water mark is the kernel's, reset before `work` runs;
// the heap and the file mapped are sampled every few milliseconds, so a part that lived shorter
// than that may be missed. The sampler's own CPU time and reads are not counted.
Cost CostOf(const std::function<void()> &work);

// The median of each figure of `costs` taken alone.
Cost MedianCost(const QList<Cost> &costs);

// The table of costs: its header, with `noteHeading` over the notes, and one row `what` of it (a
// negative figure is printed as not measured).
void PrintCostHeader(const char *noteHeading = "");
void PrintCostRow(const QString &what, const Cost &cost, const QString &note = {});

}   // namespace bench
