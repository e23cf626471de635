// The machine's load and an operation's cost to the process, from /proc and getrusage.
#include "bench/machine.h"

#include <QList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bench {

namespace {

constexpr auto SamplePeriod = std::chrono::milliseconds(2);

// With RUSAGE_THREAD this is the time of the calling thread alone, which is how the sampler
// measures itself just before it ends.
double CpuMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto ms = [](const timeval &t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The bytes read through read calls, as /proc gives them for `who` ("self" or "thread-self");
// negative when the kernel keeps no count.
double ReadBytes(const char *who)
{
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%s/io", who);
    std::FILE *f = std::fopen(path, "r");
    if (!f)
        return -1;
    char line[128];
    double bytes = -1;
    // Every line is read to the end; the last "rchar:" line wins, and -1 stays when none is found.
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "rchar:", 6) == 0)
            bytes = std::strtod(line + 6, nullptr);
    }
    std::fclose(f);
    return bytes;
}

// The resident memory of the process as /proc/self/status gives it, in MB.
struct Resident {
    double highWaterMb = 0, anonMb = 0, fileMb = 0, shmemMb = 0;
};

Resident ReadResident()
{
    Resident r;
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return r;
    char line[256];
    const struct {
        const char *key;
        double Resident::*field;
    } keys[] = {{"VmHWM:", &Resident::highWaterMb},
                {"RssAnon:", &Resident::anonMb},
                {"RssFile:", &Resident::fileMb},
                {"RssShmem:", &Resident::shmemMb}};
    while (std::fgets(line, sizeof line, f)) {
        for (const auto &k : keys) {
            const size_t n = std::strlen(k.key);
            if (std::strncmp(line, k.key, n) == 0)
                r.*k.field = std::strtod(line + n, nullptr) / 1024;   // kB
        }
    }
    std::fclose(f);
    return r;
}

// Resets the kernel's high-water mark of the resident set to what is resident now; false when
// the kernel refused.
bool ResetHighWater()
{
    std::FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    // On Linux, writing "5" to clear_refs resets the peak resident size; a write that fails, or a
    // close that fails, counts as refused.
    const bool written = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && written;
}

}   // namespace

double Median(std::vector<double> values)
{
    // For an even count this takes the upper of the two middle values: {1, 2, 3, 4} gives index 2,
    // that is 3.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString MachineLoad()
{
    double one = -1, five = -1, fifteen = -1;
    char running[64] = "?";
    if (std::FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf %63s", &one, &five, &fifteen, running) != 4)
            one = five = fifteen = -1;
        std::fclose(f);
    }
    return QStringLiteral("load %1 %2 %3 (1, 5, 15 min), %4 running, %5 cores")
        .arg(one, 0, 'f', 2)
        .arg(five, 0, 'f', 2)
        .arg(fifteen, 0, 'f', 2)
        .arg(QString::fromLatin1(running))
        .arg(sysconf(_SC_NPROCESSORS_ONLN));
}

void PrintLoad()
{
    std::printf("machine: %s\n", qPrintable(MachineLoad()));
    std::fflush(stdout);
}

Cost CostOf(const std::function<void()> &work)
{
    // Heap the process has freed is handed back first, so the heap before the work and the peaks
    // during it are not swollen by earlier work.
    malloc_trim(0);
    Cost cost;
    cost.heapBeforeMb = ReadResident().anonMb;
    // When the reset fails, peakMb falls back to the largest sampled total of heap, mapped and
    // shared memory.
    const bool reset = ResetHighWater();

    std::atomic<bool> done{false};
    double heap = 0, mapped = 0, total = 0, samplerCpuMs = 0, samplerReadBytes = 0;
    const auto sample = [&] {
        const Resident r = ReadResident();
        heap = std::max(heap, r.anonMb);
        mapped = std::max(mapped, r.fileMb);
        total = std::max(total, r.anonMb + r.fileMb + r.shmemMb);
    };
    const double cpuBefore = CpuMs(RUSAGE_SELF);
    const double readBefore = ReadBytes("self");
    // The sampler keeps the running peaks in the shared heap, mapped and total values until done
    // is set; after join the main thread reads them, and also the sampler's own CPU time and
    // reads.
    std::thread sampler([&] {
        while (!done.load()) {
            sample();
            std::this_thread::sleep_for(SamplePeriod);
        }
        samplerCpuMs = CpuMs(RUSAGE_THREAD);
        samplerReadBytes = ReadBytes("thread-self");
    });
    const auto start = std::chrono::steady_clock::now();
    work();
    cost.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    done = true;
    sampler.join();
    const double readAfter = ReadBytes("self");
    // A negative count from any of the three readings makes the whole figure -1. Otherwise the
    // sampler's own reads of /proc are subtracted, so only the reads of the work remain.
    cost.readBytes = std::min({readBefore, readAfter, samplerReadBytes}) < 0
                         ? -1
                         : readAfter - readBefore - samplerReadBytes;
    // One last sample after the work catches memory that grew after the sampler's final pass.
    sample();
    // CPU time is counted for every thread of the process, less the sampler thread's share.
    cost.cpuMs = CpuMs(RUSAGE_SELF) - cpuBefore - samplerCpuMs;
    cost.peakHeapMb = heap;
    cost.peakMappedMb = mapped;
    cost.peakMb = reset ? ReadResident().highWaterMb : total;
    return cost;
}

Cost MedianCost(const QList<Cost> &costs)
{
    // Each field gets its own median, so the cost returned may match no single run; for example,
    // the median wall time and the median peak can come from different runs.
    const auto median = [&costs](double Cost::*field) {
        std::vector<double> values;
        for (const Cost &c : costs)
            values.push_back(c.*field);
        return Median(values);
    };
    Cost m;
    for (double Cost::*field : {&Cost::wallMs, &Cost::cpuMs, &Cost::peakMb, &Cost::peakHeapMb,
                                &Cost::peakMappedMb, &Cost::heapBeforeMb, &Cost::readBytes})
        m.*field = median(field);
    return m;
}

void PrintCostHeader(const char *noteHeading)
{
    std::printf("%-52s %10s %10s %9s %9s %9s %9s  %s\n", "", "wall ms", "CPU ms", "peak MB",
                "heap MB", "mapped MB", "heap bef.", noteHeading);
}

void PrintCostRow(const QString &what, const Cost &cost, const QString &note)
{
    const auto mb = [](double value) {
        // Negative values print as "n/a"; wall time, CPU time and peakMb are printed as numbers in
        // every case.
        return value < 0 ? QStringLiteral("n/a") : QString::number(value, 'f', 1);
    };
    std::printf("%-52s %10.1f %10.1f %9.1f %9s %9s %9s  %s\n", qPrintable(what), cost.wallMs,
                cost.cpuMs, cost.peakMb, qPrintable(mb(cost.peakHeapMb)),
                qPrintable(mb(cost.peakMappedMb)), qPrintable(mb(cost.heapBeforeMb)),
                qPrintable(note));
    std::fflush(stdout);
}

}   // namespace bench
