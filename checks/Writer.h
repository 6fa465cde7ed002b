// Result sets of the model-wide operations (validation, search, translation, usage lists): lines bound
// to the object they concern, so that a result window can find the object again, and the plain-text
// form that "Save Output" writes. A writer owns its lines; it refers to no object after a run.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TInterfaceObject;

enum class TWriterObjectType {
    wtNone = 0,
    wtModel = 1,
    wtDesignObject = 2,
    wtDomain = 3,
    wtSequence = 4,
    wtRoutine = 5
};

struct TWriterItem {
    QString ID;
    QString Category;
    QString Argument;
    int PageID = -1;
    QString PageName;
    std::int64_t SessionID = -1;
    TWriterObjectType WriterObjectType = TWriterObjectType::wtNone;
    int MessageID = 0; // the catalogue identifier of a validation line; 0 for other lines
};

class TWriterObject {
public:
    TWriterObject(QString ACaption, QString ASubCaption);
    virtual ~TWriterObject();
    TWriterObject(const TWriterObject&) = delete;
    TWriterObject& operator=(const TWriterObject&) = delete;
    TWriterObject(TWriterObject&&) = default;
    TWriterObject& operator=(TWriterObject&&) = default;

    void RegisterPage(int ID, const QString& Name);
    // No page is current any more (lines added now carry -1); the page column stays.
    void ResetPage();
    // Lines added from now on point to AObject (none: to nothing).
    void RegisterObject(const TInterfaceObject* AObject, TWriterObjectType AType);
    QString GetOwnerName() const { return FOwnerName; }
    void AddResult(const QString& ID, const QString& Category, const QString& Argument, int MessageID = 0);
    void Clear();

    // " CAPTION (N)"; kinds with counts say more.
    virtual QString DisplayCaption() const;
    const std::vector<TWriterItem>& Items() const { return FItems; }
    int Count() const { return int(FItems.size()); }
    bool ShowPage() const { return FShowPage; }
    const QString& SubCaption() const { return FSubCaption; }

    // The columns a result list shows: category, ID, page (only when a page was registered) and the
    // argument (only with a sub-caption), with their titles.
    QStringList ColumnTitles() const;
    QStringList RowCells(const TWriterItem& Item) const;
    // "Save Output": titles, "=" rules and rows, each cell padded to its column's width plus 3.
    QString OutputText() const;

    QString FCaption;
    QString FId; // the identification copied into each new line

protected:
    QString FSubCaption;

private:
    std::vector<TWriterItem> FItems;
    int FPageID = -1;
    QString FPageName;
    bool FShowPage = false;
    QString FOwnerName;
    std::int64_t FSessionID = -1;
    TWriterObjectType FWriterObjectType = TWriterObjectType::wtNone;
};
