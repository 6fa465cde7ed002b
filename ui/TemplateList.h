// The script templates of one catalogue of the target schema (TRIGGERS, TABLE_SCRIPT ...) as a list
// beside a script editor: activating an entry hands its text over, and a script can join the
// catalogue as a new template. Without a readable template file the list is empty.
#pragma once

#include <QListWidget>

class TSchema;

// A template's stored text with its "#13"/"#10" escapes as line breaks.
QString DecodeTemplateBody(const QString& Body);

class TTemplateList : public QListWidget {
    Q_OBJECT
public:
    TTemplateList(TSchema* Schema, QString Catalog, QWidget* Parent = nullptr);
    // Adds Script under the name asked for; false (with the message shown) when it cannot be saved.
    bool SaveAsTemplate(const QString& Script);

Q_SIGNALS:
    void templateChosen(const QString& Text);

private:
    TSchema* FSchema;
    QString FCatalog;
};
