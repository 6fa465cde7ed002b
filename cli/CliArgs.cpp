#include "CliArgs.h"

#include <cstdio>

CliArgs::CliArgs(const QStringList& args, const QSet<QString>& valueOptions, const QSet<QString>& flags) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(QLatin1String("-")) || a == u"-") {
            FPositional << a;
            continue;
        }
        QString name = a;
        QString value;
        bool inlineValue = false;
        if (const qsizetype eq = a.indexOf(u'='); a.startsWith(QLatin1String("--")) && eq > 0) {
            name = a.left(eq);
            value = a.mid(eq + 1);
            inlineValue = true;
        }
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

void Out(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

void Err(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
}
