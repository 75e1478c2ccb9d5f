#pragma once
// The process's peak resident memory so far (getrusage), in megabytes. It only grows: run one
// benchmark per process (--benchmark_filter) to read it for that benchmark alone.
#include <sys/resource.h>

inline double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}
