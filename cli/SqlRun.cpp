/*
 * Runs a list of SQL statements on a session through TSqlExecutor and streams each result to
 * stdout, either as tab-separated text or as one JSON array. The executor's statementStarted and
 * statementFinished signals, and every result set's sink, all reach one TPrinter; they are
 * connected directly, so they run on the emitting thread as rows arrive. The printer writes
 * through TOutput, a buffer flushed to stdout in pieces of about 64 KiB. Calls go Begin, then per
 * statement Started, Start, Row..., Finished, then End, because the JSON separators depend on
 * counters kept between them. Failures go to stderr after the buffered output is flushed.
 */
#include "SqlRun.h"

#include "CliArgs.h"

#include <QDate>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// stdout through one buffer, written in large pieces: a result of a million rows is mostly this.
class TOutput {
public:
    // Room for two chunks, because a row is appended before Commit tests the threshold and may
    // carry the buffer past kChunk.
    TOutput() { FBuffer.reserve(2 * kChunk); }
    // Writes whatever is left below the threshold when the output object goes away.
    ~TOutput() { Flush(); }
    // Text goes straight into the buffer; Commit writes it out once there is enough.
    QByteArray& Buffer() { return FBuffer; }
    void Commit() {
        if (FBuffer.size() >= kChunk) Flush();
    }
    void Append(const QByteArray& Bytes) {
        FBuffer += Bytes;
        Commit();
    }
    void Append(char C) {
        FBuffer += C;
        Commit();
    }
    void Flush() {
        if (FBuffer.isEmpty()) return;
        std::fwrite(FBuffer.constData(), 1, size_t(FBuffer.size()), stdout);
        // Flushing each piece makes results appear while a long query is still running, not only
        // at the end.
        std::fflush(stdout);
        FBuffer.resize(0); // keeps the room
    }

private:
    // 65536 bytes: Commit writes nothing until the buffer holds at least this much.
    static constexpr qsizetype kChunk = 1 << 16;
    QByteArray FBuffer;
};

// A field of a tab-separated line in UTF-8: tab, line breaks and the backslash are written as \t,
// \n, \r, \\. Written in place: a million rows make every copy count.
void AppendTsv(QByteArray& Out, QStringView Text) {
    // start marks where this field begins, since Out may already hold earlier fields of the same
    // line.
    const qsizetype start = Out.size();
    // At most three bytes for a UTF-16 unit, two for an escaped character.
    Out.resize(start + 3 * Text.size());
    char* p = Out.data() + start;
    // Escapes the four characters that would break a line or a column and copies every other byte
    // as it is.
    const auto put = [&p](char C) {
        switch (C) {
        case '\t':
            *p++ = '\\';
            *p++ = 't';
            break;
        case '\n':
            *p++ = '\\';
            *p++ = 'n';
            break;
        case '\r':
            *p++ = '\\';
            *p++ = 'r';
            break;
        case '\\':
            *p++ = '\\';
            *p++ = '\\';
            break;
        default:
            *p++ = C;
        }
    };
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        if (c < 0x80) {
            put(char(c));
            continue;
        }
        // The rest through the UTF-8 encoder; its multi-byte sequences hold no ASCII bytes.
        for (const char b : Text.mid(i).toUtf8())
            put(b);
        break;
    }
    // Shrinks Out from the worst-case size to the bytes actually written.
    Out.resize(p - Out.constData());
}

void AppendNumber(QByteArray& Out, qlonglong Value) {
    // 24 characters hold any 64-bit value with its sign, which needs at most 20.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, Value);
    Out.append(digits, result.ptr - digits);
}

// One value of a row as SqlValueText writes it, the frequent kinds without a detour through QString.
void AppendTsvValue(QByteArray& Out, const QVariant& Value) {
    // A null value writes nothing, leaving an empty field between the tabs.
    if (Value.isNull()) return;
    switch (Value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        AppendNumber(Out, Value.toLongLong());
        return;
    case QMetaType::Bool:
        Out += Value.toBool() ? "true" : "false";
        return;
    case QMetaType::QString:
        AppendTsv(Out, Value.toString());
        return;
    case QMetaType::QDate: {
        int year = 0, month = 0, day = 0;
        Value.toDate().getDate(&year, &month, &day);
        // Years outside 1 to 9999 fall through to SqlValueText, since the four fixed digits cannot
        // hold them; year 987 is written 0987.
        if (year < 1 || year > 9999) break;
        const char text[10] = {char('0' + year / 1000),
                               char('0' + year / 100 % 10),
                               char('0' + year / 10 % 10),
                               char('0' + year % 10),
                               '-',
                               char('0' + month / 10),
                               char('0' + month % 10),
                               '-',
                               char('0' + day / 10),
                               char('0' + day % 10)};
        Out.append(text, sizeof text);
        return;
    }
    default:
        break;
    }
    // Every other type goes through SqlValueText and is then escaped like any text.
    AppendTsv(Out, SqlValueText(Value));
}

void AppendJsonString(QByteArray& Out, const QString& Text) {
    Out += '"';
    for (const char c : Text.toUtf8()) {
        switch (c) {
        case '"':
            Out += "\\\"";
            break;
        case '\\':
            Out += "\\\\";
            break;
        case '\n':
            Out += "\\n";
            break;
        case '\r':
            Out += "\\r";
            break;
        case '\t':
            Out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                Out += QByteArrayLiteral("\\u00") + QByteArray::number(int(c), 16).rightJustified(2, '0');
            else
                Out += c;
        }
    }
    Out += '"';
}

// Integers are written as bare JSON numbers and finite floating values through SqlValueText. NaN
// and infinities have no JSON literal and fall through to a string, as does every other type.
void AppendJsonValue(QByteArray& Out, const QVariant& Value) {
    if (Value.isNull()) {
        Out += "null";
        return;
    }
    switch (Value.metaType().id()) {
    case QMetaType::Bool:
        Out += Value.toBool() ? "true" : "false";
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        Out += Value.toString().toUtf8();
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        if (std::isfinite(Value.toDouble())) {
            Out += SqlValueText(Value).toUtf8();
            return;
        }
        break;
    default:
        break;
    }
    AppendJsonString(Out, SqlValueText(Value));
}

// Prints what the engine reports, on the session's thread (connected directly): rows as they come.
class TPrinter : public TResultSink {
public:
    TPrinter(TSqlOutput Output, QString Command) : FOutput(Output), FCommand(std::move(Command)) {}

    // End writes "\n]\n" after at least one statement and "]\n" otherwise, so a run whose
    // statements each opened an object closes cleanly, and a run with none prints [].
    void Begin() {
        if (FOutput == TSqlOutput::Json) FOut.Append('[');
    }
    void End() {
        if (FOutput == TSqlOutput::Json) FOut.Append(FStatements > 0 ? "\n]\n" : "]\n");
        FOut.Flush();
    }

    // Records the column count that Row uses and resets FRows, so the comma before each row
    // restarts for every result set. In JSON this opens the "columns" and "rows" arrays, and
    // Finished later closes the rows with ']'.
    void Start(const QSqlRecord& Columns) override {
        FColumns = Columns.count();
        QByteArray line;
        if (FOutput == TSqlOutput::Json) {
            line += "\"columns\":[";
            for (int i = 0; i < FColumns; ++i) {
                if (i > 0) line += ',';
                AppendJsonString(line, Columns.fieldName(i));
            }
            line += "],\"rows\":[";
        } else {
            for (int i = 0; i < FColumns; ++i) {
                if (i > 0) line += '\t';
                AppendTsv(line, Columns.fieldName(i));
            }
            line += '\n';
        }
        FOut.Append(line);
        FRows = 0;
    }
    void Row(const QSqlQuery& Query) override {
        // Rows are written straight into the output buffer, with no temporary line; Commit
        // afterwards flushes once a chunk has built up.
        QByteArray& out = FOut.Buffer();
        if (FOutput == TSqlOutput::Json) {
            // The first row of a result set gets no comma; each later one is preceded by ",\n".
            out += FRows++ > 0 ? ",\n[" : "\n[";
            for (int i = 0; i < FColumns; ++i) {
                if (i > 0) out += ',';
                AppendJsonValue(out, Query.value(i));
            }
            out += ']';
        } else {
            for (int i = 0; i < FColumns; ++i) {
                if (i > 0) out += '\t';
                AppendTsvValue(out, Query.value(i));
            }
            out += '\n';
        }
        FOut.Commit();
    }
    // Nothing happens here: the closing of each statement is written by Finished from its outcome.
    void Finish(qint64, bool) override {}

    // The statement is about to run (Json: its object opens).
    void Started(int Index, const QString& Statement) {
        if (FOutput != TSqlOutput::Json) return;
        QByteArray head = FStatements++ > 0 ? ",\n{" : "\n{";
        head += "\"statement\":" + QByteArray::number(Index + 1) + ",\"sql\":";
        AppendJsonString(head, Statement);
        head += ',';
        FOut.Append(head);
    }
    // In JSON a result set closes as `],"rowCount":N}`, a successful statement without one as
    // `"rowsAffected":N}`, and a failure adds "error", after a comma when a result set was open. A
    // negative row count such as -1 is written as 0. In Text mode only successful statements
    // without a result set print a line, and Quiet prints nothing here.
    void Finished(const TStatementOutcome& Outcome) {
        if (FOutput == TSqlOutput::Json) {
            QByteArray tail;
            if (Outcome.ResultSet)
                tail += "],\"rowCount\":" + QByteArray::number(Outcome.Rows);
            else if (Outcome.Ok)
                tail += "\"rowsAffected\":" + QByteArray::number(std::max<qint64>(0, Outcome.Rows));
            if (!Outcome.Ok) {
                if (Outcome.ResultSet) tail += ',';
                tail += "\"error\":";
                AppendJsonString(tail, Outcome.Error);
            }
            tail += '}';
            FOut.Append(tail);
        } else if (FOutput == TSqlOutput::Text && Outcome.Ok && !Outcome.ResultSet) {
            FOut.Append(QByteArray::number(std::max<qint64>(0, Outcome.Rows)) + " row(s) affected\n");
        }
        if (!Outcome.Ok) {
            // The buffered output is flushed first, so the error on stderr follows the output of
            // the statements before it.
            FOut.Flush();
            Err(QStringLiteral("entiva-cli %1: statement %2 (%3) failed: %4")
                    .arg(FCommand)
                    .arg(Outcome.Index + 1)
                    .arg(StatementHead(Outcome.Statement), Outcome.Error));
        }
    }

private:
    TSqlOutput FOutput;
    QString FCommand;
    TOutput FOut;
    int FColumns = 0;
    qint64 FRows = 0;
    int FStatements = 0;
};

// The printer is shared by every statement's sink: it stands for whichever result set is open.
class TSharedSink : public TResultSink {
public:
    explicit TSharedSink(TPrinter& Printer) : FPrinter(Printer) {}
    void Start(const QSqlRecord& Columns) override { FPrinter.Start(Columns); }
    void Row(const QSqlQuery& Query) override { FPrinter.Row(Query); }
    void Finish(qint64 Rows, bool Complete) override { FPrinter.Finish(Rows, Complete); }

private:
    TPrinter& FPrinter;
};

} // namespace

// Both signals are connected before Run starts, so no statement's start or end is missed.
// waitForFinished blocks until every statement has run, and only then does End close the output.
int RunSqlStatements(TDbSession& Session, const QStringList& Statements, const TRunOptions& Options,
                     TSqlOutput Output, const QString& Command) {
    TPrinter printer(Output, Command);
    TSqlExecutor executor(Session);
    QObject::connect(
        &executor, &TSqlExecutor::statementStarted, &executor,
        [&printer](int Index, const QString& Statement) { printer.Started(Index, Statement); },
        Qt::DirectConnection);
    QObject::connect(
        &executor, &TSqlExecutor::statementFinished, &executor,
        [&printer](const TStatementOutcome& Outcome) { printer.Finished(Outcome); }, Qt::DirectConnection);
    printer.Begin();
    // Quiet returns no sink, so no rows are printed; statement failures still reach stderr through
    // Finished.
    const TSinkFactory sinks = [&printer, Output](int, const QString&) -> std::shared_ptr<TResultSink> {
        if (Output == TSqlOutput::Quiet) return nullptr;
        return std::make_shared<TSharedSink>(printer);
    };
    QFuture<TRunSummary> run = executor.Run(Statements, Options, sinks);
    run.waitForFinished();
    const TRunSummary summary = run.result();
    printer.End();
    // The exit code is ExitProblems whenever the run summary does not report success.
    return summary.Ok() ? ExitOk : ExitProblems;
}
