// A script cut into the statements a server takes one at a time. The script is what the generator
// writes or a user types for a client: statements end at the terminator, which the client commands
// "DELIMITER x" and "SET TERM x ;" change; the terminator does not count inside strings, quoted names,
// comments or dollar-quoted bodies, nor inside a longer word (a terminator "GO" leaves GOODS alone).
// The client commands themselves are no statements.
#pragma once

#include <QString>
#include <QStringList>

struct TScriptDialect {
    bool BackslashEscapes = false; // a backslash escapes the next character inside '...' (MySQL)
    bool DollarQuotes = false;     // $tag$ ... $tag$ bodies (PostgreSQL)
    bool BracketNames = false;     // [names] (SQLite)
    // CREATE TRIGGER ... BEGIN ...; END: the terminator ends the statement only after END (SQLite,
    // whose own shell reads triggers so).
    bool TriggerBlocks = false;
    // How the script is cut: the terminator it starts with, and whether comments are left out of the
    // statements ("/*!" and "/*+" bodies, which servers read, always stay).
    QString Terminator = QStringLiteral(";");
    bool RemoveComments = false;
};

// The statements without their terminators, trimmed; pieces holding nothing but comments and blanks
// are left out, so a statement that is only a comment is never sent.
QStringList SplitScriptStatements(const QString& Script, const TScriptDialect& Dialect);
// The dialect of a Qt SQL driver name (QPSQL, QMYSQL, QMARIADB, ...).
TScriptDialect ScriptDialectOf(const QString& Driver);
