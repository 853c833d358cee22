#pragma once

// What every benchmark program's main does around its own set-up: the
// program folder's engine made ready, then the benchmarks named on the
// command line run.
#include "firebirdenv.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>

// False, with the reason on standard error, when the engine folder is unusable.
inline bool prepareBenchEngine()
{
    QString engineProblem;
    if (!FirebirdEnv::prepare(QStringLiteral(BRANTEL_BIN_DIR), engineProblem)) {
        std::fprintf(stderr, "%s\n", engineProblem.toLocal8Bit().constData());
        return false;
    }
    return true;
}

// Runs the benchmarks; 1 on an argument Google Benchmark does not know.
inline int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) { return 1; }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
