#include "OpenRequest.h"

QString FormatOpenRequest(const QStringList& FileNames) {
    QString request;
    for (QString f : FileNames)
        request += QStringLiteral("[Open(\"") + f.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                   QStringLiteral("\")]");
    return request;
}

QStringList ParseOpenRequest(QStringView Request) {
    QStringList paths;
    qsizetype i = 0;
    const qsizetype n = Request.size();
    while (true) {
        while (i < n && Request[i].isSpace())
            ++i;
        if (i >= n || Request[i] != QLatin1Char('[')) break;
        const qsizetype open = Request.indexOf(QStringLiteral("(\""), i);
        if (open < 0) break;
        const QString name = Request.mid(i + 1, open - i - 1).trimmed().toString();
        QString arg;
        qsizetype j = open + 2;
        bool closed = false;
        while (j < n) {
            if (Request[j] == QLatin1Char('"')) {
                if (j + 1 < n && Request[j + 1] == QLatin1Char('"')) {
                    arg += QLatin1Char('"');
                    j += 2;
                    continue;
                }
                closed = true;
                ++j;
                break;
            }
            arg += Request[j++];
        }
        if (!closed || !Request.mid(j).startsWith(QStringLiteral(")]"))) break;
        i = j + 2;
        if (name.compare(QStringLiteral("Open"), Qt::CaseInsensitive) == 0) paths << arg;
    }
    return paths;
}
