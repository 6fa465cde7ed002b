/*
 * Shows each history item as a framed entry inside a scroll area: its caption, a Restore and a
 * Remove button, and a read-only preview of its text. Refresh throws away every entry and builds
 * them all again from the history, so each button finds its item only by its position. Restore
 * sends the text out through restoreRequested, while Remove changes the history and rebuilds.
 */
#include "frmHistory.h"

#include "console/SqlHistory.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TSCfrmHistory::TSCfrmHistory(TSqlHistory& History, QWidget* Parent) : QWidget(Parent), FHistory(History) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    FItems = new QVBoxLayout(content);
    FItems->setContentsMargins(2, 2, 2, 2);
    // This stretch stays the last item in the layout and keeps the entries packed at the top;
    // Refresh inserts every frame before it.
    FItems->addStretch();
    scroll->setWidget(content);
    layout->addWidget(scroll);
    Refresh();
}

int TSCfrmHistory::ItemCount() const {
    return int(FHistory.Items().size());
}

void TSCfrmHistory::Refresh() {
    // Everything but the stretch is removed; deleting each item's widget frees its frame together
    // with its children.
    while (FItems->count() > 1) {
        QLayoutItem* item = FItems->takeAt(0);
        delete item->widget();
        delete item;
    }
    const QList<TSqlHistory::TItem>& items = FHistory.Items();
    for (int i = 0; i < items.size(); ++i) {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* box = new QVBoxLayout(frame);
        box->setContentsMargins(4, 2, 4, 4);
        auto* header = new QHBoxLayout;
        header->addWidget(new QLabel(items[i].Caption, frame), 1);
        // Click is a pointer to a member function (Restore or Remove), called later with the
        // entry's index.
        const auto button = [&](QStyle::StandardPixmap Icon, const QString& Tip, auto Click) {
            auto* b = new QToolButton(frame);
            b->setIcon(style()->standardIcon(Icon));
            b->setToolTip(Tip);
            b->setAccessibleName(Tip);
            b->setAutoRaise(true);
            // The item's widgets go away when it is removed: act once the click has ended.
            connect(b, &QToolButton::clicked, this, [this, i, Click] {
                QTimer::singleShot(0, this, [this, i, Click] { (this->*Click)(i); });
            });
            header->addWidget(b);
        };
        button(QStyle::SP_ArrowBack, QStringLiteral("Restore"), &TSCfrmHistory::Restore);
        button(QStyle::SP_TitleBarCloseButton, QStringLiteral("Remove"), &TSCfrmHistory::Remove);
        box->addLayout(header);
        auto* text = new QPlainTextEdit(items[i].Text, frame);
        text->setReadOnly(true);
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // The preview is capped at four lines plus padding; a longer text scrolls inside it.
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 4 + 12);
        box->addWidget(text);
        FItems->insertWidget(FItems->count() - 1, frame);
    }
}

void TSCfrmHistory::Restore(int Index) {
    // The bounds check covers buttons whose index no longer matches the history.
    if (Index >= 0 && Index < FHistory.Items().size()) Q_EMIT restoreRequested(FHistory.Items()[Index].Text);
}

void TSCfrmHistory::Remove(int Index) {
    // After a removal every later entry's position moves down by one, so the whole list is
    // rebuilt.
    FHistory.Remove(Index);
    Refresh();
}
