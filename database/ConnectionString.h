// Connection strings: "name=value" items separated by ";". A value that holds a separator, or starts
// with a quote or a brace, is enclosed in double quotes (a doubled quote stands for one) when written;
// reading also takes single quotes and ODBC braces. Names compare without regard to case.
#pragma once

#include "foundation/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The item names our connections use.
namespace ConnectionKey {
inline const QString Driver = QStringLiteral("Driver");
inline const QString Host = QStringLiteral("Host");
inline const QString Port = QStringLiteral("Port");
inline const QString Database = QStringLiteral("Database");
inline const QString UserId = QStringLiteral("User ID");
inline const QString Password = QStringLiteral("Password");
inline const QString Options = QStringLiteral("Options");
} // namespace ConnectionKey

struct TConnectionItem {
    QString Name;
    QString Value;
    bool operator==(const TConnectionItem&) const = default;
};

class TConnectionString {
public:
    TConnectionString() = default;
    // Fails on an item without "=", an empty name or a quote that is not closed.
    static TResult<TConnectionString> Parse(QStringView Text);
    // The memo form: one item per line, each line written as Join writes an item.
    static TResult<TConnectionString> FromLines(const QStringList& Lines);

    QString Join() const; // every item followed by ";"
    QStringList Lines() const;

    const QList<TConnectionItem>& Items() const { return FItems; }
    bool Has(const QString& Name) const;
    QString Value(const QString& Name) const; // empty when absent
    // Replaces the first item of that name in place, appends a missing one, and removes the item (all
    // of that name) when Value is empty.
    void SetValue(const QString& Name, const QString& Value);
    void Remove(const QString& Name);
    void Append(const QString& Name, const QString& Value) { FItems.append({Name, Value}); }
    bool operator==(const TConnectionString&) const = default;

private:
    QList<TConnectionItem> FItems;
};

// One item as Join writes it: the value quoted where it would not read back otherwise.
QString JoinConnectionItem(const TConnectionItem& Item);
