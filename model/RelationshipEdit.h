// What the relationship editor holds while it is open: loaded from one relationship, checked on OK
// with the editor's messages (before anything is written), then stored, after which the parent key
// is synchronised and the mandatory flag applied. The editor window (or a test) owns it.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TRelationshipData;

class TRelationshipEdit {
public:
    static inline const QString Undefined = QStringLiteral("-- UNDEFINED --");
    static inline const QString Generate = QStringLiteral("-- GENERATE --");
    static inline const QString NoRule = QStringLiteral("-- NONE --");

    struct TPair {
        QString Parent;
        QString Child; // Generate (or empty) for a column still to be made
    };

    explicit TRelationshipEdit(TRelationshipData& ARelationship);

    QString Name;
    QString Caption;
    int Cardinality = 0;
    bool ParentMandatory = false;
    // The foreign key is part of the child's primary key; a relationship of a table to itself never is.
    bool Identifying = false;
    bool FKAutoIndex = false;
    QString ParentRole;
    QString ChildRole;
    QString UpdateRule; // NoRule for none
    QString DeleteRule;
    QString Comments;
    QString ParentKey; // Undefined for none
    std::vector<TPair> Pairs;

    TRelationshipData& Relationship() const { return FRelationship; }
    // "Relationship: Identifying" or "Relationship: Non-identifying".
    QString Title() const;
    // "NAME [SCHEMA]", or the name alone, of the parent and the child table.
    QString ParentTitle() const;
    QString ChildTitle() const;
    QStringList ParentKeyChoices() const;
    // The pairs follow the key's columns, keeping the child column of a parent column already paired.
    void SetParentKey(const QString& Key);
    QStringList ChildChoices() const;
    // Every non-blank role text of the model's relationships, once each, sorted.
    QStringList RoleChoices() const;
    QStringList RuleChoices(bool Update) const;
    static QStringList CardinalityChoices();
    bool CanBeIdentifying() const;
    // The caption as the line shows it, Name standing for "%REL_NAME%"; and back: a caption shown
    // unchanged keeps its template, the name alone follows the name.
    QString ShownCaption(const QString& AName) const;
    void SetShownCaption(const QString& Shown, const QString& AName);

    std::optional<QString> Check() const;
    void Store();

private:
    TRelationshipData& FRelationship;
};
