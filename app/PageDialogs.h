// The page dialogs of the document window: page properties, Copy to Page, Add Model Objects and
// Add Related Tables. Each runs modally over the active document and makes at most one undo step;
// one that ends with OK but changes nothing makes none.
#pragma once

#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QPushButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class TConfig;
class TDesignObject;
class TDesignPage;
class TUserPrompts;
class TfrmDesigner;

// "Page Properties": name, description, font, colours and shadow. "Back to default style" shows the
// model's defaults in the controls; they reach the page with the rest on OK, inside the undo step.
class TfrmDesignPageEditor : public QDialog {
    Q_OBJECT
public:
    TfrmDesignPageEditor(TDesignPage& Page, TUserPrompts& Prompts, QWidget* Parent = nullptr);
    void accept() override;
    void BackToDefaultStyle();
    // After OK: the page takes the dialog's values as the undo step "Edit page properties".
    void Apply(TfrmDesigner& Designer);
    QLineEdit& NameEdit() const { return *edName; }

private:
    void ShowStyle(const QString& FontData, int PageColor, bool Shadow, int ShadowColor);

    TDesignPage& FPage;
    TUserPrompts& FPrompts;
    QTabWidget* tabs;
    QLineEdit* edName;
    QPlainTextEdit* edDescription;
    QLabel* lblExample;
    QPushButton* btnPageColor;
    QCheckBox* cbShadow;
    QPushButton* btnShadowColor;
    QString FFontData;
    int FPageColor = 0;
    int FShadowColor = 0;
};

// A check list of items, one column, sorted by text; each item carries its object.
class TCheckList : public QWidget {
    Q_OBJECT
public:
    explicit TCheckList(QWidget* Parent = nullptr);
    void Add(const QString& Text, void* Data);
    void Sort();
    std::vector<void*> Checked() const;
    QListWidget& List() const { return *FList; }
    // Checks the items whose text is one of Texts (tests and keyboard users).
    void Check(const QStringList& Texts);

private:
    QListWidget* FList;
};

// "Copy to Page...": the selection's model objects onto the checked pages.
class TfrmCopyReference : public QDialog {
    Q_OBJECT
public:
    TfrmCopyReference(TfrmDesigner& Designer, QWidget* Parent = nullptr);
    TCheckList& Pages() const { return *FPages; }
    // Copies onto the checked pages as one undo step; the number of objects copied.
    int Apply();

private:
    TfrmDesigner& FDesigner;
    TCheckList* FPages;
};

// "Add Model Objects": tables, views and routine groups of the model not yet on the page.
class TfrmAddModelObjects : public QDialog {
    Q_OBJECT
public:
    TfrmAddModelObjects(TfrmDesigner& Designer, QWidget* Parent = nullptr);
    // The selection lists by tab: tables, views, routine groups.
    TCheckList& List(int Tab) const { return *FLists[size_t(Tab)]; }
    QString TabCaption(int Tab) const;
    int Apply();

private:
    void UpdateCaptions();
    void Filter(const QString& Mask);

    TfrmDesigner& FDesigner;
    QTabWidget* tabs = nullptr;
    QListWidget* lvShortList = nullptr;
    std::array<TCheckList*, 3> FLists{};
};

// "Add Related Tables": the tables related to the current table that the page does not show yet.
class TfrmAddRelatedTables : public QDialog {
    Q_OBJECT
public:
    TfrmAddRelatedTables(TfrmDesigner& Designer, QWidget* Parent = nullptr);
    TCheckList& Tables() const { return *FTables; }
    int Apply();

private:
    TfrmDesigner& FDesigner;
    TDesignObject* FTable = nullptr;
    TCheckList* FTables;
};

void ExecutePageProperties(QWidget* Parent, TfrmDesigner& Designer, TUserPrompts& Prompts);
void ExecuteCopyToPage(QWidget* Parent, TfrmDesigner& Designer);
void ExecuteAddModelObjects(QWidget* Parent, TfrmDesigner& Designer);
void ExecuteAddRelatedTables(QWidget* Parent, TfrmDesigner& Designer);
