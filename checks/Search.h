// Full-text search over the properties of every model object (TSearchObject, a writer whose lines
// are the first matching line of each searched property), the search run over a document, and the
// search history that the configuration keeps.
#pragma once

#include "Writer.h"

#include "diagram/ERObject.h"

class TDbDesigner;

class TSearchObject : public TWriterObject {
public:
    static constexpr int MaxHistory = 15;

    TSearchObject();

    // One line for Category when a line of Argument matches; the line is reported as written.
    void Find(const QString& Category, const QString& Argument);
    // Every NAME=VALUE line of Values, as one property.
    void FindLines(const QString& Category, const QStringList& Lines) { Find(Category, Lines.join(u'\n')); }
    QString DisplayCaption() const override;

    QString FText;
    bool FCaseSensitive = false;
    bool FActivePageOnly = false;
    bool FWholeWordsOnly = false;
    TDesignObjectTypes FObjectMask = 0; // none: every kind

private:
    bool Matches(const QString& Line) const;
};

// Searches the model, its domains and counters (unless the page or kinds are limited), then the
// objects of the pages (the active one only, when asked).
void SearchObjects(TDbDesigner& Designer, TSearchObject& Search);

// Text moves to (or is put at) the top of History, which keeps MaxHistory entries.
void AddSearchHistory(QStringList& History, const QString& Text);
