/*
 * Splits command-line arguments into positionals and known options, and writes output lines to
 * stdout and stderr with control characters escaped. CliArgs keeps every value of an option in
 * order, and Value returns the last one, so a repeated option overrides earlier ones. Out, Err and
 * Fields all escape through Escaped and differ only in which control characters pass through.
 * ReproducibleNow is a clock that SOURCE_DATE_EPOCH can pin.
 */
#include "CliArgs.h"

#include <QDateTime>
#include <algorithm>
#include <cstdio>

CliArgs::CliArgs(const QStringList& args, const QSet<QString>& valueOptions, const QSet<QString>& flags) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A lone "-" counts as positional; any other word starting with "-" must be a listed
        // option.
        if (!a.startsWith(QLatin1String("-")) || a == u"-") {
            FPositional << a;
            continue;
        }
        QString name = a;
        QString value;
        bool inlineValue = false;
        // Only words starting with "--" may carry "=value". For "-o=x", the whole word is taken as
        // the name and is refused as unknown.
        if (const qsizetype eq = a.indexOf(u'='); a.startsWith(QLatin1String("--")) && eq > 0) {
            name = a.left(eq);
            value = a.mid(eq + 1);
            inlineValue = true;
        }
        // A value option without "=" takes the next argument, whatever it looks like, even one
        // starting with "-".
        if (valueOptions.contains(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    throw UsageError{QStringLiteral("option %1 needs a value").arg(name)};
                value = args[++i];
            }
            FValues[name] << value;
        } else if (flags.contains(name) && !inlineValue) {
            FValues[name] << QString();
        } else {
            throw UsageError{QStringLiteral("unknown option %1").arg(a)};
        }
    }
}

QString CliArgs::Value(const QString& option, const QString& defaultValue) const {
    const QStringList values = FValues.value(option);
    return values.isEmpty() ? defaultValue : values.back();
}

namespace {

bool IsControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Text with its control characters escaped, but for those in Keep.
QString Escaped(QStringView text, QStringView keep) {
    // When nothing needs escaping, the text is returned as it is, without building a new string.
    if (std::none_of(text.begin(), text.end(),
                     [&](QChar c) { return IsControl(c.unicode()) && !keep.contains(c); }))
        return text.toString();
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!IsControl(c.unicode()) || keep.contains(c)) {
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case 0x1B:
            out += QLatin1String("\\e");
            break;
        default:
            // Any other control character becomes two hex digits; for example, 0x07 gives \x07 and
            // 0x85 gives \x85.
            out += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
        }
    }
    return out;
}

void Write(FILE* stream, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
}

} // namespace

QString Printable(QStringView text) {
    return Escaped(text, {});
}

QString Fields(const QStringList& fields) {
    QStringList printable;
    for (const QString& f : fields)
        printable << Printable(f);
    return printable.join(u'\t');
}

void Out(const QString& line) {
    // Out keeps tabs, the field separator; Err keeps tabs and newlines, so multi-line messages
    // stay readable.
    Write(stdout, Escaped(line, u"\t"));
}

void Err(const QString& line) {
    Write(stderr, Escaped(line, u"\t\n"));
}

void OutJson(const QByteArray& json) {
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    // Adds a final newline only when the JSON lacks one, so the output always ends with exactly
    // one.
    if (!json.endsWith('\n')) std::fputc('\n', stdout);
}

QDateTime ReproducibleNow() {
    // Unset or empty gives the local current time. A set value must be non-negative whole seconds,
    // read as UTC; for example, 86400 gives 1970-01-02 00:00 UTC.
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (epoch.isEmpty()) return QDateTime::currentDateTime();
    bool ok = false;
    const qint64 seconds = epoch.toLongLong(&ok);
    if (!ok || seconds < 0)
        throw UsageError{QStringLiteral("SOURCE_DATE_EPOCH must be seconds since 1970, not \"%1\"")
                             .arg(QString::fromLocal8Bit(epoch))};
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}
