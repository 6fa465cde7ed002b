// The reverse-engineering wizard: database schemas, then the objects of each kind and the options, then
// the run's log with Accept. It drives a TReverseSession; the reading runs on the connection's worker
// thread behind a progress window with Cancel, and nothing reaches the model before Accept, which is
// one undo step. The document, canvas, connection and options belong to the caller.
#pragma once

#include "reverse/ReverseSession.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TDesignerCanvas;

class TfrmReverseEngineering : public QDialog {
    Q_OBJECT
public:
    // Raises what TReverseSession raises ("Not connected to any database." ...).
    TfrmReverseEngineering(TDesignerCanvas& Canvas, TLiveSession& Connection, const TSchemaRegistry& Registry,
                           TReverseEngineeringConfig& Options, const QString& Caption,
                           QWidget* Parent = nullptr);
    ~TfrmReverseEngineering() override;

    // Answers "Cancel reverse engineering process?"; a message box unless the caller sets another.
    std::function<bool(const QString& Question)> FConfirm;
    // Receives KIND=NAME for the objects left out (compare with database); none by default.
    void SetExcludeList(QStringList* List);

    // The steps, also for tests: Next (schemas to objects), Start (the run), Accept.
    void btnNextClick();
    void btnBackClick();
    void btnStartClick();
    void btnAcceptClick();
    int PageIndex() const;
    QTabWidget* Tabs() const { return tabObjects; }
    QLineEdit* FilterBox() const { return edtFilter; }
    // The short list " Selected Items" beside the object lists (the selected names of the kind shown),
    // and the button that shows or hides it.
    QListWidget* ShortList() const { return lstSelected; }
    QPushButton* ShortListButton() const { return btnShortList; }
    QString LogText() const;
    // The line above the pages, saying what the page shown is for.
    QString BannerText() const;
    // Closing is possible only while Accept is; after the run the user confirms.
    void reject() override;

private:
    void BuildSchemaPage();
    void BuildObjectPage();
    void BuildLogPage();
    void FillList(TReverseKind Kind);
    void FillLists();
    TReverseKind CurrentKind() const;
    void SelectOnFilter(bool State);
    void UpdateTabCaptions();
    void UpdateShortList();
    void StoreOptions();
    void UpdateBanner();

    TDesignerCanvas& FCanvas;
    TLiveSession& FConnection;
    TReverseEngineeringConfig& FConfigOptions;
    std::unique_ptr<TReverseSession> FSession;
    bool FRunning = false;

    QStackedWidget* pages;
    QListWidget* lstSchemas;
    QLabel* lblNoSchemas;
    QLabel* lblBanner;
    QPushButton* btnSelectSchemas;
    QPushButton* btnUnselectSchemas;
    QTabWidget* tabObjects;
    std::array<QListWidget*, ReverseKindCount> lstObjects{};
    std::array<int, ReverseKindCount> FTabOf{};
    QLineEdit* edtFilter;
    QGroupBox* grpSelected;
    QListWidget* lstSelected;
    QPushButton* btnShortList;
    std::vector<std::pair<QCheckBox*, bool TReverseEngineeringConfig::*>> FOptionBoxes;
    QPlainTextEdit* memLog;
    QPushButton* btnAccept;
    QPushButton* btnCancel;
};
