// The style schemas a designer reuses: named schemas kept per user in "Styles.xml", each holding one
// format per object kind (the elements the kind's WriteFormatXML writes, under the kind's TypeName in
// upper case), one schema current. New objects take the current schema's format; the format of
// selected objects can be saved into it and the schema applied to them. The program owns one for its
// whole run; every change is written at once. A file that cannot be read is never overwritten: the
// schemas start with the standard style, and the first write keeps the unreadable file beside.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class TDesignObject;
class TXMLDocument;
class TXMLNode;

class TStyleSchemas : public QObject {
    Q_OBJECT
public:
    static inline const QString StylesFileName = QStringLiteral("Styles.xml");
    static inline const QString StandardStyle = QStringLiteral("Standard Style");

    // Reads FileName when it exists; an empty name keeps the schemas in memory only.
    explicit TStyleSchemas(const QString& FileName = QString(), QObject* Parent = nullptr);
    // Writes what changed since the last write, if anything.
    ~TStyleSchemas() override;

    const QString& FileName() const { return FFileName; }
    // Why the file could not be read; empty when it could (or did not exist).
    const QString& LoadError() const { return FLoadError; }

    // --- the schemas, in list order
    int Count() const;
    // "*no name*" for a schema without one.
    QString Name(int Index) const;
    int CurrentIndex() const { return FCurrent; }
    // "*no style*" without a current schema.
    QString CurrentStyle() const;
    // Each of these writes the file (raising EntivaError when that fails; the change stays made).
    void SetCurrentIndex(int Index);
    // A new schema of that name becomes current.
    void AddSchema(const QString& Name);
    // A name that is blank becomes "No name".
    void RenameCurrent(const QString& Name);
    // The next schema becomes current; deleting the last one brings back a fresh standard style.
    void DeleteCurrent();

    // --- formats
    // The object reads its kind's format from the current schema, or takes its default style when the
    // schema has none for its kind.
    void ApplyFormatXML(TDesignObject& Object) const;
    // The objects' formats into the current schema, in order (of several of one kind the last remains);
    // elements of the schema's entry that an object does not write stay. Then the file is written.
    void SaveFormats(const std::vector<TDesignObject*>& Objects);

    // Writes the file now (USERDEFAULT 1 for the current schema, 0 for the others); raises EntivaError.
    void Save();

Q_SIGNALS:
    // The current schema changed: another was chosen, or it was added, renamed or deleted.
    void styleChanged();

private:
    TXMLNode* Item(int Index) const;
    // The current schema after a (re)load: the last one marked USERDEFAULT, else the first; a fresh
    // standard style when there is none.
    void Fill();
    void AddItem(const QString& Name);
    // Writes when there is a file, and tells the listeners.
    void Changed();

    QString FFileName;
    QString FLoadError;
    QString FKeepAs; // where the unreadable file goes at the first write; empty when there is none
    std::unique_ptr<TXMLDocument> FDocument;
    int FCurrent = -1;
    bool FDirty = false;
};
