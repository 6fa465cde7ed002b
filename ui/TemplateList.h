// The script templates of one catalogue of the target schema (TRIGGERS, TABLE_SCRIPT ...) as a
// captioned list beside a script editor: activating an entry hands its text over, and a script can
// join the catalogue as a new template. While the catalogue holds none (or there is no readable
// template file) the panel stays hidden, so that the editor beside it has the whole width.
#pragma once

#include <QWidget>

class QListWidget;
class TSchema;

// A template's stored text with its "#13"/"#10" escapes as line breaks.
QString DecodeTemplateBody(const QString& Body);

class TTemplateList : public QWidget {
    Q_OBJECT
public:
    TTemplateList(TSchema* Schema, QString Catalog, QWidget* Parent = nullptr);
    QListWidget& List() const { return *FList; }
    QSize sizeHint() const override;
    // Adds Script under the name asked for; false (with the message shown) when it cannot be saved.
    bool SaveAsTemplate(const QString& Script);

Q_SIGNALS:
    void templateChosen(const QString& Text);

private:
    QListWidget* FList;
    TSchema* FSchema;
    QString FCatalog;
};
