// SPDX-License-Identifier: GPL-3.0-or-later
// Runs programs as whole processes, alternately, and prints for each its median wall time and
// median peak resident memory (the child's own maximum resident set, from wait4).
//
// Usage: zal_bench_runner RUNS WARMUP LABEL=PROGRAM [LABEL=PROGRAM ...]
// A PROGRAM may carry arguments after blanks: "bare_sized=/path/zal_bench_bare --size 667x412".
// Output, one line per program:  LABEL wall_ms=<median> rss_kib=<median> min_ms=<..> max_ms=<..>
// The programs inherit the environment (QT_QPA_PLATFORM, DISPLAY).
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Program {
    std::string label;
    std::vector<std::string> command; // the program, then its arguments
    std::vector<double> wallMs;
    std::vector<long> rssKib;
};

struct Sample {
    double wallMs = 0;
    long rssKib = 0;
    bool ok = false;
};

Sample runOnce(const std::vector<std::string> &command)
{
    std::vector<char *> args;
    for (const std::string &word : command)
        args.push_back(const_cast<char *>(word.c_str()));
    args.push_back(nullptr);
    Sample sample;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return sample;
    }
    if (child == 0) {
        execv(args[0], args.data());
        std::perror("execv");
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    pid_t waited;
    do {
        waited = wait4(child, &status, 0, &usage);
    } while (waited < 0 && errno == EINTR);
    const auto end = std::chrono::steady_clock::now();
    sample.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    sample.rssKib = usage.ru_maxrss;
    sample.ok = waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return sample;
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (n == 0)
        return T {};
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS WARMUP LABEL=PROGRAM...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    std::vector<Program> programs;
    for (int i = 3; i < argc; ++i) {
        const std::string spec = argv[i];
        const size_t eq = spec.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "expected LABEL=PROGRAM, got %s\n", argv[i]);
            return 2;
        }
        Program program { spec.substr(0, eq), {}, {}, {} };
        std::string rest = spec.substr(eq + 1);
        for (size_t start = 0; start < rest.size();) {
            const size_t blank = std::min(rest.find(' ', start), rest.size());
            if (blank > start)
                program.command.push_back(rest.substr(start, blank - start));
            start = blank + 1;
        }
        if (program.command.empty()) {
            std::fprintf(stderr, "no program given for %s\n", program.label.c_str());
            return 2;
        }
        programs.push_back(std::move(program));
    }

    // The first runs fill the file-system and font caches; they are not counted.
    for (int i = 0; i < warmup; ++i) {
        for (Program &program : programs)
            runOnce(program.command);
    }
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        for (Program &program : programs) {
            const Sample sample = runOnce(program.command);
            if (!sample.ok) {
                ++failures;
                std::fprintf(stderr, "%s: run %d failed\n", program.label.c_str(), i);
                continue;
            }
            program.wallMs.push_back(sample.wallMs);
            program.rssKib.push_back(sample.rssKib);
        }
    }
    for (const Program &program : programs) {
        const auto [lo, hi] = std::minmax_element(program.wallMs.begin(), program.wallMs.end());
        std::printf("%s wall_ms=%.2f rss_kib=%ld min_ms=%.2f max_ms=%.2f runs=%zu\n",
            program.label.c_str(), median(program.wallMs), median(program.rssKib),
            program.wallMs.empty() ? 0.0 : *lo, program.wallMs.empty() ? 0.0 : *hi,
            program.wallMs.size());
    }
    return failures == 0 ? 0 : 1;
}
