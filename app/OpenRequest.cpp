/*
 * Writes and reads the text of an open request, and chooses which missing files to report and how
 * to word the message.
 */
#include "OpenRequest.h"

// f is a copy, so doubling its quotes leaves the caller's list unchanged; a"b becomes
// [Open("a""b")], and an empty list gives an empty request.
QString FormatOpenRequest(const QStringList& FileNames) {
    QString request;
    for (QString f : FileNames)
        request += QStringLiteral("[Open(\"") + f.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                   QStringLiteral("\")]");
    return request;
}

// Each command is optional spaces, '[', a name up to the first (" (trimmed), a quoted argument
// with doubled quotes and then )]. For example, [ open ("x""y")] yields x"y, since the name is
// compared without case.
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
        // An unterminated quote or a missing )] ends parsing, keeping the paths already read.
        if (!closed || !Request.mid(j).startsWith(QStringLiteral(")]"))) break;
        i = j + 2;
        // Commands with another name are consumed but add no path.
        if (name.compare(QStringLiteral("Open"), Qt::CaseInsensitive) == 0) paths << arg;
    }
    return paths;
}

// Every request refreshes a file's time, even when it is not reported, so steady requests keep it
// quiet. For example, reported at 0 and named again at 8000 and 15000, it is reported next only at
// 25000 or later. Pruning runs only past 4096 entries; clearing lets files be reported again
// early.
QStringList TMissingFileReports::Fresh(const QStringList& Missing, qint64 NowMs) {
    // Bounded however many different names a flood brings: old entries go first, and past the
    // limit the memory of what was reported starts afresh.
    constexpr qsizetype kMaxRemembered = 4096;
    if (FLastAsked.size() > kMaxRemembered) {
        FLastAsked.removeIf([NowMs](const auto& entry) { return NowMs - entry.value() >= QuietMs; });
        if (FLastAsked.size() > kMaxRemembered) FLastAsked.clear();
    }
    QStringList fresh;
    for (const QString& file : Missing) {
        const auto it = FLastAsked.find(file);
        const bool reported = it != FLastAsked.end() && NowMs - it.value() < QuietMs;
        FLastAsked.insert(file, NowMs);
        if (!reported && !fresh.contains(file)) fresh << file;
    }
    return fresh;
}

// One file gets a single sentence. Thirteen files give ten lines and "... and 3 more".
QString MissingFilesMessage(const QStringList& Missing) {
    constexpr qsizetype kNamed = 10;
    if (Missing.size() == 1) return QStringLiteral("The file \"%1\" does not exist.").arg(Missing.front());
    QString text = QStringLiteral("These files do not exist:");
    for (qsizetype i = 0; i < Missing.size() && i < kNamed; ++i)
        text += QStringLiteral("\n") + Missing[i];
    if (Missing.size() > kNamed) text += QStringLiteral("\n... and %1 more").arg(Missing.size() - kNamed);
    return text;
}
