#pragma once

// The main of a benchmark of widgets: a QApplication on the offscreen platform unless
// QT_QPA_PLATFORM names another.

#include <QApplication>

#include <benchmark/benchmark.h>

#define ZQ_WIDGET_BENCHMARK_MAIN()                                                                 \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QApplication app(argc, argv);                                                              \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
