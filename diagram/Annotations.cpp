/*
 * Gathers the fields a note or stamp shows from whatever the object can reach: the model's
 * options, the designer's database system and the page it stands on. Each source that is absent
 * leaves its fields empty. ExpandMacros then writes those fields into the note's text.
 */
#include "Annotations.h"

#include "DesignPage.h"
#include "ERObject.h"
#include "dbms/Schema.h"
#include "model/Model.h"

#include <QLocale>

namespace Annotations {

namespace {

// An invalid date, such as one never set, gives an empty string. A valid one uses the default
// locale's short date format.
QString ShortDate(const QDateTime& Value) {
    return Value.isValid() ? QLocale().toString(Value.date(), QLocale::ShortFormat) : QString();
}

} // namespace

TModelFields ModelFields(const TDesignObject& Object) {
    TModelFields fields;
    if (const TModel* model = Object.ModelOptions()) {
        fields.Title = model->FTitle;
        fields.Author = model->FAuthor;
        fields.Copyright = model->FCopyright;
        fields.Version = model->FVersion;
        fields.DateCreated = ShortDate(model->FDateCreated);
        fields.DateModified = ShortDate(model->FDateModified);
    }
    if (const TInterfaceControl* designer = Object.Designer())
        if (const TSchema* schema = designer->Schema()) fields.Dbms = schema->FSchemaName;
    if (const TDesignPage* page = Object.Page()) fields.PageName = page->Name();
    return fields;
}

QString ExpandMacros(const QString& Text, const TModelFields& Fields) {
    const std::pair<const char*, const QString*> macros[] = {
        {"%TITLE%", &Fields.Title},
        {"%AUTHOR%", &Fields.Author},
        {"%DBMS%", &Fields.Dbms},
        {"%COPYRIGHT%", &Fields.Copyright},
        {"%VERSION%", &Fields.Version},
        {"%DATECREATED%", &Fields.DateCreated},
        {"%DATEMODIFIED%", &Fields.DateModified},
        {"%PAGENAME%", &Fields.PageName},
    };
    QString text = Text;
    // Each pass works on the text left by the previous one, so a field's value that holds a later
    // macro is expanded too; a title of "%AUTHOR%" ends up as the author's name.
    for (const auto& [macro, value] : macros)
        text.replace(QLatin1String(macro), *value, Qt::CaseInsensitive);
    return text;
}

} // namespace Annotations
