// Load, save, load is a fixed point for every model that loads: the shipped examples, the test
// fixtures, and every file the whole-model fuzz target found (tests/fuzz/regressions).
#include "ModelRoundTrip.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList ModelFiles() {
    QStringList files;
    for (const char* folder :
         {ENTIVA_DATA_DIR "/examples", ENTIVA_FIXTURES_DIR, ENTIVA_FUZZ_REGRESSIONS_DIR}) {
        QDirIterator it(QString::fromUtf8(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.endsWith(QStringLiteral(".ntm"))) files << file;
        }
    }
    files.sort();
    return files;
}

} // namespace

TEST(ModelRoundTrip, EveryModelThatLoadsSavesAndLoadsBackTheSame) {
    TSchemaRegistry schemas;
    schemas.LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
    const QStringList files = ModelFiles();
    EXPECT_GE(files.size(), 12);
    QTemporaryDir scratch;
    for (const QString& file : files) {
        const std::optional<QString> problem =
            ModelRoundTripProblem(schemas, ReadFileBytes(file), scratch.path());
        EXPECT_FALSE(problem) << file.toStdString() << ": " << problem.value_or(QString()).toStdString();
    }
}
