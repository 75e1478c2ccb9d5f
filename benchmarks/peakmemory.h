#pragma once
// The process's peak resident memory so far (getrusage), in megabytes. It only grows: run one
// benchmark per process (--benchmark_filter) to read it for that benchmark alone. Resident
// memory counts the pages of the files the process maps as well as its heap: SQLite maps the
// temporary files of a sort (ORDER BY, GROUP BY over rows no index orders) while it reads them
// back, so that a sort of many rows raises the peak by about the size of what it sorted.
#include <sys/resource.h>

inline double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}
