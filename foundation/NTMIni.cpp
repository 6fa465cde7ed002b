/*
 * Holds an INI document as an ordered list of sections, each an ordered list of key/value entries.
 * SetText parses text into that list and GetText writes it back, so LoadFromFile and UpdateFile
 * are those two steps plus a file. Lookups go through SameText, so letter case is ignored and the
 * first match wins. Writes change a value in place or append it, keeping the order of everything
 * else.
 */
#include "NTMIni.h"

#include "Errors.h"
#include "TextFile.h"

#include <QFile>
#include <algorithm>

TNTMIni::TNTMIni(const QString& fileName) : FFileName(fileName) {
    // A missing file leaves the document empty but keeps the name, so a later UpdateFile writes to
    // that name.
    if (QFile::exists(fileName)) LoadFromFile(fileName);
}

void TNTMIni::LoadFromFile(const QString& fileName) {
    FFileName = fileName;
    SetText(ReadTextFile(fileName));
}

void TNTMIni::SetText(const QString& text) {
    FSections.clear();
    Section* current = nullptr;
    // Lines are split on LF and then trimmed, so the CR of CRLF files goes too; blank lines and
    // lines starting with ';' are skipped.
    for (QStringView rawLine : QStringView(text).split(u'\n')) {
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || line.front() == u';') continue;
        if (line.front() == u'[' && line.back() == u']') {
            const QString name = line.mid(1, line.size() - 2).trimmed().toString();
            Section* existing = nullptr;
            // A repeated header continues the section already read instead of adding a second one,
            // so each name appears at most once.
            for (Section& s : FSections)
                if (SameText(s.Name, name)) existing = &s;
            // current is taken again after AddSection, because push_back may move every Section
            // and leave older pointers dangling.
            current = existing ? existing : &AddSection(name);
            continue;
        }
        // Entries before the first header belong to no section and are dropped.
        if (!current) continue;
        const qsizetype eq = line.indexOf(u'=');
        // A line without '=' becomes a key with an empty value. Otherwise the line is split at the
        // first '=' and both sides are trimmed, so 'a = b=c' gives key 'a' and value 'b=c'.
        // Duplicate keys are all kept.
        if (eq < 0)
            current->Entries.push_back({line.toString(), QString()});
        else
            current->Entries.push_back(
                {line.left(eq).trimmed().toString(), line.mid(eq + 1).trimmed().toString()});
    }
}

QString TNTMIni::GetText() const {
    QString out;
    for (const Section& s : FSections) {
        out += u'[' + s.Name + QLatin1String("]\n");
        // A line break in a value would end it early and start a stray line (a key, or even a
        // section, of its own): it is written in the file's escaped form.
        for (const Entry& e : s.Entries)
            out += e.Key + u'=' + CRLF2Text(e.Value) + u'\n';
        out += u'\n';
    }
    return out;
}

void TNTMIni::UpdateFile() const {
    WriteTextFile(FFileName, GetText());
}

const TNTMIni::Section* TNTMIni::FindSection(QStringView name) const {
    for (const Section& s : FSections)
        if (SameText(s.Name, name)) return &s;
    return nullptr;
}

const TNTMIni::Entry* TNTMIni::FindEntry(QStringView section, QStringView key) const {
    if (const Section* s = FindSection(section))
        for (const Entry& e : s->Entries)
            if (SameText(e.Key, key)) return &e;
    return nullptr;
}

TNTMIni::Section& TNTMIni::AddSection(const QString& name) {
    FSections.push_back({name, {}});
    return FSections.back();
}

QStringList TNTMIni::ReadSection(QStringView section) const {
    QStringList keys;
    if (const Section* s = FindSection(section))
        for (const Entry& e : s->Entries)
            keys << e.Key;
    return keys;
}

QStringList TNTMIni::ReadSectionValues(QStringView section) const {
    QStringList lines;
    if (const Section* s = FindSection(section))
        for (const Entry& e : s->Entries)
            lines << e.Key + u'=' + e.Value;
    return lines;
}

QString TNTMIni::ReadString(QStringView section, QStringView key, const QString& defaultValue) const {
    const Entry* e = FindEntry(section, key);
    return e ? e->Value : defaultValue;
}

int TNTMIni::ReadInteger(QStringView section, QStringView key, int defaultValue) const {
    const Entry* e = FindEntry(section, key);
    // A value that TryStrToInt refuses (decimal, '$' or '0x' hex) gives the default.
    return e ? StrToIntDef(e->Value, defaultValue) : defaultValue;
}

bool TNTMIni::ReadBool(QStringView section, QStringView key, bool defaultValue) const {
    // Any non-zero integer reads as true; text such as 'true' is not an integer and gives the
    // default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TNTMIni::ReadFloat(QStringView section, QStringView key, double defaultValue) const {
    const Entry* e = FindEntry(section, key);
    double value;
    // Only finite C-locale numbers count, so '1,5' or 'inf' give the default.
    return e && TryNativeStrToFloat(e->Value, value) ? value : defaultValue;
}

TColor TNTMIni::ReadColor(QStringView section, QStringView key, TColor defaultValue) const {
    const Entry* e = FindEntry(section, key);
    TColor value;
    return e && TryStrToRGB(e->Value, value) ? value : defaultValue;
}

QStringList TNTMIni::ReadStrings(QStringView section, QStringView prefix) const {
    QStringList values;
    for (int i = 0;; ++i) {
        // An empty value ends the list just as a missing key does, so an empty item and every item
        // after it are not read back.
        const QString value = ReadString(section, QString(prefix.toString() + QString::number(i)), QString());
        if (value.isEmpty()) break;
        values << value;
    }
    return values;
}

void TNTMIni::WriteString(const QString& section, const QString& key, const QString& value) {
    auto it = std::find_if(FSections.begin(), FSections.end(),
                           [&](const Section& s) { return SameText(s.Name, section); });
    Section& s = it != FSections.end() ? *it : AddSection(section);
    // Only the first matching key is changed, where it stands; when there is none, the key is
    // appended to the end of the section, which is itself created at the end of the document if
    // needed.
    for (Entry& e : s.Entries)
        if (SameText(e.Key, key)) {
            e.Value = value;
            return;
        }
    s.Entries.push_back({key, value});
}

void TNTMIni::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TNTMIni::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TNTMIni::WriteFloat(const QString& section, const QString& key, double value) {
    WriteString(section, key, NativeFloatToStr(value));
}

void TNTMIni::WriteColor(const QString& section, const QString& key, TColor value) {
    WriteString(section, key, RGBToStr(value));
}

void TNTMIni::WriteStrings(const QString& section, const QString& prefix, const QStringList& values) {
    // Erasing first drops keys left over from a longer earlier list, and every other key of that
    // section as well.
    EraseSection(section);
    for (int i = 0; i < values.size(); ++i)
        WriteString(section, prefix + QString::number(i), values[i]);
}

void TNTMIni::EraseSection(QStringView section) {
    std::erase_if(FSections, [&](const Section& s) { return SameText(s.Name, section); });
}

void TNTMIni::DeleteKey(QStringView section, QStringView key) {
    // Every entry with that key is removed, not only the first.
    for (Section& s : FSections)
        if (SameText(s.Name, section))
            std::erase_if(s.Entries, [&](const Entry& e) { return SameText(e.Key, key); });
}
