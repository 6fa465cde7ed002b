// The report's folder while it is written: files go into a staging folder beside the target, which
// takes the target's place at the end, so that a failed or cancelled run leaves the earlier report
// (or nothing) and never half of one.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TReportFolder {
public:
    // Raises EntivaError when Target is a file, or a folder that holds other files than an earlier
    // report (unless Force), or when no staging folder can be made beside it.
    TReportFolder(const QString& Target, bool Force);

    // Writes one file of the report (a plain name, no folders); raises EntivaError naming it.
    void Add(const QString& Name, const QByteArray& Bytes);
    // Puts the staged files in place of the target; raises EntivaError when that fails.
    void Commit();

    const QString& Target() const { return FTarget; }

private:
    enum class TState { Missing, Empty, Report, Foreign };
    static bool Generated(const QString& Name);
    [[noreturn]] void Fail(const QString& What, const QString& Cause) const;

    QString FTarget;
    TState FState = TState::Missing;
    std::unique_ptr<QTemporaryDir> FStage;
};
