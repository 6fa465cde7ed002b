/*
 * Implements the small text languages used when generating code: %MACRO% name masks with L/R/M
 * substring modifiers, literal and whole-word replacement that ignores case, removal of a
 * named-constraint clause, trailing-blank and line-comment handling, and the substitution of table
 * and column names into user scripts. ExpandTableNameMask passes a mask through ExpandNameMask
 * once per macro, and each pass keeps the other macros' tokens for the next. The snippet part is a
 * two-level tree: a manager owns catalogs, and a catalog owns templates. The manager reads and
 * writes the whole tree as one XML file, and a catalog's SaveToFile goes back up to its manager.
 */
#include "Templates.h"

#include "Schema.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Word characters for ReplaceWord's boundary test: any Unicode letter or digit, plus underscore.
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

bool IsBlankOrControl(QChar c) {
    // Treats every code point up to and including the space, which covers tab, CR, LF and the
    // other C0 controls, as blank.
    return c.unicode() <= u' ';
}

QString TrimBlanksAndControls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && IsBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// A modifier number: plain decimal digits with an optional sign; Fallback when missing or not a number.
int ModifierNumber(const QStringList& args, int index, int fallback) {
    if (index >= args.size()) return fallback;
    bool ok = false;
    // The argument is trimmed, so "M 2, 3" reads 2 and 3. An empty argument, as in "L" with no
    // number, fails to parse and gives the fallback, so "L" alone keeps one character.
    const int value = QLocale::c().toInt(args[index].trimmed(), &ok);
    return ok ? value : fallback;
}

// Negative counts select nothing (QString::left/right would return the whole text for them).
QString ApplyModifier(const QString& value, const QString& modifier) {
    if (modifier.isEmpty()) return value;
    // The letter is dropped and the rest is split on commas: "M2,3" gives the args "2" and "3".
    const QStringList args = modifier.mid(1).split(u',');
    const int length = int(value.size());
    switch (modifier[0].toUpper().unicode()) {
    // Example on "CUSTOMERS": "L3" gives "CUS" and "R3" gives "ERS"; an unknown letter returns the
    // value unchanged.
    case u'L':
        return value.left(std::max(0, ModifierNumber(args, 0, 1)));
    case u'R':
        return value.right(std::max(0, ModifierNumber(args, 0, 1)));
    case u'M': {
        // Example on "CUSTOMERS": "M2,3" gives from 2, count 3 and mid(1, 3) = "UST". "M2" takes
        // the length, 9, as its count and gives "USTOMERS". A position of 0 or less is raised to
        // 1, the first character.
        const int from = std::max(1, ModifierNumber(args, 0, 1));
        const int count = std::max(0, ModifierNumber(args, 1, length));
        return value.mid(from - 1, count);
    }
    default:
        return value;
    }
}

QString ExpandToken(const QString& token, const QString& macroName, const QString& value) {
    const qsizetype colon = token.indexOf(u':');
    // Only the text before the first colon is the macro name, and it must match whole: the macro
    // TABLE_NP does not match the token "TABLE_NAME:L3".
    const QStringView name = colon < 0 ? QStringView(token) : QStringView(token).left(colon);
    // A token for another macro is put back with its percent signs, so a later pass for that macro
    // can still find it.
    if (!SameText(name, macroName)) return u'%' + token + u'%';
    return ApplyModifier(value, colon < 0 ? QString() : token.mid(colon + 1));
}

} // namespace

QString ExpandNameMask(const QString& Text, const QString& MacroName, const QString& Value) {
    QString out;
    QString token;
    bool inToken = false;
    // Each '%' toggles between literal text and token text, and the closing '%' hands the
    // collected token to ExpandToken. Example: "IX_%TABLE_NP:L4%_1" emits "IX_", collects
    // "TABLE_NP:L4", then emits "_1". "%%" gives an empty token, which matches no macro and is
    // emitted again as "%%".
    for (const QChar c : Text) {
        if (c == u'%') {
            if (inToken) out += ExpandToken(token, MacroName, Value);
            token.clear();
            inToken = !inToken;
        } else if (inToken) {
            token += c;
        } else {
            out += c;
        }
    }
    return out;
}

QString ExpandTableNameMask(const QString& Mask, const QString& TableName) {
    // A plain name is kept exactly (a key read from a database may begin with a blank).
    if (!Mask.contains(u'%')) return Mask;
    // Each pass expands one macro and keeps the others' tokens, so a mask may mix them, as in
    // "%TABLE_SP%.IX_%TABLE_NP%".
    QString result = Mask.trimmed();
    result = ExpandNameMask(result, QStringLiteral("TABLE_NP"), NameObjectPart(TableName));
    result = ExpandNameMask(result, QStringLiteral("TABLE_SP"), NameSchemaPart(TableName));
    return ExpandNameMask(result, QStringLiteral("TABLE_NAME"), TableName);
}

QString ReplaceText(const QString& Text, const QString& Pattern, const QString& Value) {
    if (Pattern.isEmpty()) return Text;
    // Copied because QString::replace works in place. The search ignores case, so "%table_name%"
    // is replaced as well.
    QString result = Text;
    return result.replace(Pattern, Value, Qt::CaseInsensitive);
}

QString ReplaceWord(const QString& Word, const QString& Replacement, const QString& Text) {
    if (Word.isEmpty()) return Text;
    QString out;
    const qsizetype n = Text.size();
    const qsizetype w = Word.size();
    qsizetype i = 0;
    while (i < n) {
        // A match needs the same letters, ignoring case, and no word character directly before or
        // after it. Example: with Word "ID", the text "ID, ORDER_ID, id2, (id)" has only its first
        // and last occurrences replaced; the one after '_' and the one before '2' stay.
        const bool match = i + w <= n && SameText(QStringView(Text).mid(i, w), Word) &&
                           (i == 0 || !IsWordChar(Text[i - 1])) && (i + w == n || !IsWordChar(Text[i + w]));
        if (match) {
            out += Replacement;
            // Skipping past the match means the Replacement is never scanned again, even when it
            // contains Word.
            i += w;
        } else {
            out += Text[i++];
        }
    }
    return out;
}

QString WithoutConstraintName(const QString& Template) {
    // The braced optional group is removed first and whole, braces included, so the clause pattern
    // below cannot leave an empty "{ }" behind. Both patterns are built once and shared by all
    // calls.
    static const QRegularExpression group(QStringLiteral("\\{\\s*CONSTRAINT\\s+%CONSTRAINT_NAME%\\s*\\}"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The lookbehinds keep "DROP CONSTRAINT %CONSTRAINT_NAME%" (exactly one space after DROP) and
    // skip CONSTRAINT when it ends a longer word; under the case-insensitive option, [A-Z_] also
    // matches lower-case letters. One following space goes with the clause, so "ADD CONSTRAINT
    // %CONSTRAINT_NAME% CHECK (x)" becomes "ADD CHECK (x)".
    static const QRegularExpression clause(
        QStringLiteral("(?<!DROP )(?<![A-Z_])CONSTRAINT\\s+%CONSTRAINT_NAME%( ?)"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = Template;
    text.remove(group);
    return text.remove(clause);
}

QString TrimTrailing(const QString& Text) {
    qsizetype end = Text.size();
    while (end > 0 && IsBlankOrControl(Text[end - 1]))
        --end;
    return Text.left(end);
}

QString EndLineComment(const QString& Text) {
    QChar quote; // the open quote, or none
    bool comment = false;
    // Inside a comment, only a CR or LF ends it; inside quotes, only the same quote character
    // closes. Elsewhere, a quote opens a string and "--" opens a comment. Example: "0 -- zero"
    // ends inside the comment and gets "\r\n" appended, while "'a--b'" and "x -- c\ny" come back
    // unchanged.
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (comment) {
            comment = c != u'\n' && c != u'\r';
        } else if (!quote.isNull()) {
            if (c == quote) quote = QChar(); // a doubled quote closes and opens again
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'-' && i + 1 < Text.size() && Text[i + 1] == u'-') {
            comment = true;
            ++i;
        }
    }
    return comment ? Text + QStringLiteral("\r\n") : Text;
}

QString FormatScript(const QString& Script, const TSchema& Schema, const QString& TableName,
                     const QStringList& ColumnNames, bool Quote) {
    QString result = TrimBlanksAndControls(Script);
    // Only %TABLE_NAME% goes through FormatName as a full name; the object and schema parts are
    // each quoted alone with NameQuote.
    result = ReplaceText(result, QStringLiteral("%TABLE_NAME%"), Schema.FormatName(TableName, Quote));
    result =
        ReplaceText(result, QStringLiteral("%TABLE_NP%"), Schema.NameQuote(NameObjectPart(TableName), Quote));
    result =
        ReplaceText(result, QStringLiteral("%TABLE_SP%"), Schema.NameQuote(NameSchemaPart(TableName), Quote));
    // Columns are replaced after the table macros, each written as "[name]" and matched ignoring
    // case, so "[id]" in the script matches a column named "ID".
    for (const QString& column : ColumnNames)
        result = ReplaceText(result, u'[' + column + u']', Schema.NameQuote(column, Quote));
    return result;
}

// ---------------------------------------------------------------------------------------------------
// TTemplateCatalog

std::vector<TTemplate*> TTemplateCatalog::GetTemplates() const {
    // The catalog keeps ownership. A pointer stays valid across MoveTemplate, which moves only the
    // owning pointers, but not past DeleteTemplate of that template.
    std::vector<TTemplate*> list;
    list.reserve(FTemplates.size());
    for (const auto& t : FTemplates)
        list.push_back(t.get());
    return list;
}

TTemplate* TTemplateCatalog::AddTemplate(const QString& Description, const QString& Body) {
    FTemplates.push_back(std::make_unique<TTemplate>(this, Description, Body));
    return FTemplates.back().get();
}

void TTemplateCatalog::DeleteTemplate(TTemplate* ATemplate) {
    // Destroys the matching template; a pointer that is not in this catalog changes nothing.
    std::erase_if(FTemplates, [ATemplate](const auto& t) { return t.get() == ATemplate; });
}

void TTemplateCatalog::MoveTemplate(int From, int To) {
    // Out-of-range or equal indexes are ignored without notice.
    if (From < 0 || To < 0 || From >= Count() || To >= Count() || From == To) return;
    std::unique_ptr<TTemplate> moved = std::move(FTemplates[size_t(From)]);
    // To indexes the list after the removal. Example: [A, B, C] with From 0 and To 2 becomes [B,
    // C], then [B, C, A].
    FTemplates.erase(FTemplates.begin() + From);
    FTemplates.insert(FTemplates.begin() + To, std::move(moved));
}

void TTemplateCatalog::SaveToFile() const {
    // A catalog is never written alone: the manager rewrites the whole file with all its catalogs.
    FOwner->SaveToFile();
}

// ---------------------------------------------------------------------------------------------------
// TTemplateManager

namespace {
const QString kDescription = QStringLiteral("DESCRIPTION");
const QString kBody = QStringLiteral("BODY");
} // namespace

void TTemplateManager::LoadFromFile(const QString& FileName) {
    // The catalogs are built in a local list and assigned only after the whole file has loaded, so
    // an exception while parsing leaves FCatList and FFileName untouched.
    std::vector<std::unique_ptr<TTemplateCatalog>> catalogs;
    if (QFileInfo(FileName).isFile()) {
        TXMLDocument doc(QStringLiteral("SCRIPT"));
        doc.LoadFromFile(FileName);
        // Each child element of the root becomes a catalog named after the element. Each of that
        // element's children becomes a template, whatever its element name, with placeholder text
        // for a missing description or body.
        for (const auto& catNode : *doc.Root()) {
            auto catalog = std::make_unique<TTemplateCatalog>(this, catNode->Name());
            for (const auto& node : *catNode)
                catalog->AddTemplate(node->ReadString(kDescription, QStringLiteral("<no description>")),
                                     node->ReadString(kBody, QStringLiteral("<?>")));
            catalogs.push_back(std::move(catalog));
        }
    }
    FCatList = std::move(catalogs);
    FFileName = FileName;
}

void TTemplateManager::SaveToFile() const {
    TXMLDocument doc(QStringLiteral("SCRIPT"));
    for (const auto& catalog : FCatList) {
        // The catalog name becomes the element name, which LoadFromFile reads back as the catalog
        // name.
        TXMLNode* catNode = doc.Root()->AddChild(catalog->Name());
        for (const TTemplate* t : catalog->GetTemplates()) {
            TXMLNode* node = catNode->AddChild(QStringLiteral("TEMPLATE"));
            node->WriteString(kDescription, t->FDescription);
            node->WriteString(kBody, t->FBody);
        }
    }
    doc.SaveToFile(FFileName);
}

TTemplateCatalog* TTemplateManager::GetCatalog(const QString& CatName) {
    for (const auto& catalog : FCatList)
        if (SameText(catalog->Name(), CatName)) return catalog.get();
    // A catalog created here is appended last and reaches the file only with a later SaveToFile.
    FCatList.push_back(std::make_unique<TTemplateCatalog>(this, CatName));
    return FCatList.back().get();
}
