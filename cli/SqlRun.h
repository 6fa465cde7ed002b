// Running statements on an open connection from the command line, through the console's run engine:
// result sets as tab-separated lines under a header line (or JSON), other statements as "N row(s)
// affected", failures on stderr naming the statement. Shared by `sql` and `generate --connect`.
#pragma once

#include "console/SqlExecute.h"

#include <QStringList>

enum class TSqlOutput {
    Text,  // result sets and row counts on stdout
    Json,  // one object per statement on stdout, in a JSON array
    Quiet, // nothing on stdout
};

// Runs Statements on Session; Command names the subcommand in messages. ExitOk when every statement
// ran, ExitProblems when one failed.
int RunSqlStatements(TDbSession& Session, const QStringList& Statements, const TRunOptions& Options,
                     TSqlOutput Output, const QString& Command);
