/*
 * Linux helpers the benchmarks share: resident memory from /proc, process CPU time and a sample
 * median.
 */
#pragma once
// What the benchmarks measure with: resident memory, CPU time, medians.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace tracktide::bench {

inline long residentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second statm field is resident pages; multiplied by the page size it gives bytes,
        // and 0 on a failed read.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

inline double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // With an even count this is the upper middle value: {1,2,3,4} gives 3.
    return values[values.size() / 2];
}

}  // namespace tracktide::bench
