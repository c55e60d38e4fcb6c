#pragma once

#include "support/SongDatabases.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <functional>

// Times the sqlite3 tool running `script` on the database that `prepare` makes, untimed,
// before each run; the run is skipped when the tool is missing. For manual-time benchmarks.
inline void timeSqliteCliScript(benchmark::State &state, const std::function<QString()> &prepare,
                                const QByteArray &script)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = prepare();
        state.ResumeTiming();
        const double ms = sqliteCliScriptMilliseconds(path, script);
        if (ms < 0) {
            state.SkipWithError("no sqlite3 tool");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}
