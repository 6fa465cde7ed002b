// Times `xmllint --noout` on a file, the reference for our own load times. Run without a shell.
#pragma once

#include <QProcess>
#include <QString>
#include <benchmark/benchmark.h>

inline void TimeXmllint(benchmark::State& state, const QString& file) {
    for (auto _ : state) {
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        if (!xmllint.waitForFinished(-1) || xmllint.exitStatus() != QProcess::NormalExit ||
            xmllint.exitCode() != 0)
            state.SkipWithError("xmllint failed");
    }
}
