/*
 * Shows a captioned list of the template descriptions in one catalog of the schema's template
 * manager. Activating a row reads the catalog again and emits templateChosen with the body at the
 * same index, so the rows and the catalog's order have to match. SaveAsTemplate asks for a name,
 * adds the script to the catalog, saves the file, appends a row and shows the widget again.
 */
#include "TemplateList.h"

#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>

// After Text2CRLF, each CR LF pair and then any remaining lone CR become LF, so the emitted text
// has LF line ends only; "a\r\nb\rc" becomes "a\nb\nc".
QString DecodeTemplateBody(const QString& Body) {
    QString text = Text2CRLF(Body);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

TTemplateList::TTemplateList(TSchema* Schema, QString Catalog, QWidget* Parent)
    : QWidget(Parent), FList(new QListWidget(this)), FSchema(Schema), FCatalog(std::move(Catalog)) {
    FList->setAccessibleName(QStringLiteral("Templates"));
    auto* caption = new QLabel(QStringLiteral("&Templates"), this);
    // The mnemonic in the caption (Alt+T) moves focus to the list.
    caption->setBuddy(FList);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(FList, 1);
    // Without a schema the list stays empty and hidden, and SaveAsTemplate refuses to save.
    if (FSchema) {
        try {
            for (const TTemplate* t : FSchema->GetTemplateManager().GetCatalog(FCatalog)->GetTemplates())
                FList->addItem(t->FDescription);
        } catch (const EntivaError&) {
            // Without a readable template file the list stays empty; scripts can still be written.
        }
    }
    // An empty list is hidden; a successful SaveAsTemplate shows it again.
    if (FList->count() == 0) hide();
    connect(FList, &QListWidget::itemActivated, this, [this](QListWidgetItem* Item) {
        try {
            const std::vector<TTemplate*> templates =
                FSchema->GetTemplateManager().GetCatalog(FCatalog)->GetTemplates();
            // A row with no matching template emits nothing.
            if (const int at = FList->row(Item); at >= 0 && size_t(at) < templates.size())
                Q_EMIT templateChosen(DecodeTemplateBody(templates[size_t(at)]->FBody));
        } catch (const EntivaError& e) {
            QMessageBox::critical(this, windowTitle(), e.message());
        }
    });
}

QSize TTemplateList::sizeHint() const {
    // Width is set for about 24 average characters; the height follows the layout.
    return {fontMetrics().averageCharWidth() * 24, QWidget::sizeHint().height()};
}

bool TTemplateList::SaveAsTemplate(const QString& Script) {
    if (!FSchema) return false;
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("Save Script as Template"),
                              QStringLiteral("Template name"), QLineEdit::Normal, QString(), &ok);
    // A cancelled dialog or a blank name saves nothing and returns false.
    if (!ok || name.trimmed().isEmpty()) return false;
    try {
        TTemplateCatalog* catalog = FSchema->GetTemplateManager().GetCatalog(FCatalog);
        // The name is trimmed both for the catalog and for the new row. The script is converted
        // with CRLF2Text before it is stored.
        catalog->AddTemplate(name.trimmed(), CRLF2Text(Script));
        catalog->SaveToFile();
        FList->addItem(name.trimmed());
        show();
        return true;
    } catch (const EntivaError& e) {
        QMessageBox::critical(this, windowTitle(), e.message());
        return false;
    }
}
