/*
 * Collects result lines and renders them as text. Callers first set context with RegisterPage and
 * RegisterObject, and AddResult then stamps each new line with that page and object. Context must
 * therefore be set before the lines it should cover. ColumnTitles and RowCells pick the optional
 * columns from the same two conditions, which keeps every row as wide as the titles for
 * OutputText.
 */
#include "Writer.h"

#include "model/InterfaceObject.h"

#include <algorithm>

TWriterObject::TWriterObject(QString ACaption, QString ASubCaption)
    : FCaption(std::move(ACaption)), FSubCaption(std::move(ASubCaption)) {}

TWriterObject::~TWriterObject() = default;

void TWriterObject::RegisterPage(int ID, const QString& Name) {
    FPageID = ID;
    FPageName = Name;
    // Once any page is registered, the page column stays for the writer's whole life; ResetPage
    // and Clear leave it on.
    FShowPage = true;
}

void TWriterObject::ResetPage() {
    FPageID = -1;
    FPageName.clear();
}

void TWriterObject::RegisterObject(const TInterfaceObject* AObject, TWriterObjectType AType) {
    // A null object resets the name, the session and the type together, so later lines point
    // nowhere.
    FOwnerName = AObject ? AObject->GetName() : QString();
    FSessionID = AObject ? AObject->SessionID() : -1;
    FWriterObjectType = AObject ? AType : TWriterObjectType::wtNone;
}

void TWriterObject::AddResult(const QString& ID, const QString& Category, const QString& Argument,
                              int MessageID) {
    FItems.push_back({ID, Category, Argument, FPageID, FPageName, FSessionID, FWriterObjectType, MessageID});
}

void TWriterObject::Clear() {
    FItems.clear();
}

QString TWriterObject::DisplayCaption() const {
    return QStringLiteral(" %1 (%2)").arg(FCaption).arg(Count());
}

QStringList TWriterObject::ColumnTitles() const {
    QStringList titles{QStringLiteral("Category"), QStringLiteral("Object")};
    if (FShowPage) titles << QStringLiteral("Page");
    if (!FSubCaption.isEmpty()) titles << FSubCaption;
    return titles;
}

QStringList TWriterObject::RowCells(const TWriterItem& Item) const {
    QStringList cells{Item.Category, Item.ID};
    if (FShowPage) cells << Item.PageName;
    if (!FSubCaption.isEmpty()) cells << Item.Argument;
    return cells;
}

QString TWriterObject::OutputText() const {
    const QStringList titles = ColumnTitles();
    std::vector<QStringList> rows;
    for (const TWriterItem& item : FItems) {
        QStringList cells = RowCells(item);
        // A cell is one line of the file: its own line breaks would start rows of their own.
        for (QString& cell : cells)
            cell.replace(u'\r', u' ').replace(u'\n', u' ');
        rows.push_back(cells);
    }
    std::vector<qsizetype> widths;
    for (const QString& title : titles)
        widths.push_back(title.size());
    // Each column is as wide as its longest title or cell. RowCells gives every row as many cells
    // as there are titles, so the index stays within widths.
    for (const QStringList& row : rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], row[c].size());
    const auto line = [&widths](const QStringList& cells) {
        QString text;
        for (qsizetype c = 0; c < cells.size(); ++c)
            text += cells[c].leftJustified(widths[size_t(c)] + 3);
        // Each cell is padded to its width plus 3 and the line is then trimmed, so the last cell
        // carries no trailing spaces. Example: a 14-character widest cell under "Category" pads
        // that column to 17 characters.
        return text.trimmed().append(u'\n');
    };
    QString text = line(titles);
    for (size_t c = 0; c < widths.size(); ++c)
        text += QString(widths[c], u'=') + QStringLiteral("   ");
    text = text.trimmed().append(u'\n');
    for (const QStringList& row : rows)
        text += line(row);
    return text;
}
