#include "TemplateList.h"

#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

#include <QInputDialog>
#include <QMessageBox>

QString DecodeTemplateBody(const QString& Body) {
    QString text = Text2CRLF(Body);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

TTemplateList::TTemplateList(TSchema* Schema, QString Catalog, QWidget* Parent)
    : QListWidget(Parent), FSchema(Schema), FCatalog(std::move(Catalog)) {
    setAccessibleName(QStringLiteral("Templates"));
    if (FSchema) {
        try {
            for (const TTemplate* t : FSchema->GetTemplateManager().GetCatalog(FCatalog)->GetTemplates())
                addItem(t->FDescription);
        } catch (const EntivaError&) {
            // Without a readable template file the list stays empty; scripts can still be written.
        }
    }
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* Item) {
        try {
            const std::vector<TTemplate*> templates =
                FSchema->GetTemplateManager().GetCatalog(FCatalog)->GetTemplates();
            if (const int at = row(Item); at >= 0 && size_t(at) < templates.size())
                Q_EMIT templateChosen(DecodeTemplateBody(templates[size_t(at)]->FBody));
        } catch (const EntivaError& e) {
            QMessageBox::critical(this, windowTitle(), e.message());
        }
    });
}

bool TTemplateList::SaveAsTemplate(const QString& Script) {
    if (!FSchema) return false;
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("Save Script as Template"),
                              QStringLiteral("Template name"), QLineEdit::Normal, QString(), &ok);
    if (!ok || name.trimmed().isEmpty()) return false;
    try {
        TTemplateCatalog* catalog = FSchema->GetTemplateManager().GetCatalog(FCatalog);
        catalog->AddTemplate(name.trimmed(), CRLF2Text(Script));
        catalog->SaveToFile();
        addItem(name.trimmed());
        return true;
    } catch (const EntivaError& e) {
        QMessageBox::critical(this, windowTitle(), e.message());
        return false;
    }
}
