/*
 * Registers the layout commands, which act on the current designer's canvas, and enables them from
 * the active page's selection. The canvas lambda fetches the current designer at call time, so one
 * handler serves whichever document is in front.
 */
#include "LayoutFeature.h"

#include "app/FormSettings.h"
#include "app/UserPrompts.h"
#include "app/frmDesigner.h"
#include "app/frmMain.h"

#include "diagram/DesignPage.h"
#include "diagram/gui/frmAlignResize.h"
#include "diagram/gui/frmStyleManager.h"
#include "foundation/UnitConfig.h"

#include <QAction>
#include <QKeySequence>

TLayoutFeature::TLayoutFeature(TfrmMain& Main) : FMain(Main) {
    auto canvas = [&Main]() -> TDesignerCanvas& { return Main.CurrentDesigner()->Canvas(); };
    Main.AddCommand(
        TMenuPlace::ViewTools, QStringLiteral("actStyleManager"), QStringLiteral("Style Manager..."),
        QKeySequence(Qt::Key_F4),
        [&Main] {
            // Showing, raising and activating brings the style manager forward whether it was
            // hidden or behind other windows; the command needs no open document.
            Main.StyleManager()->show();
            Main.StyleManager()->raise();
            Main.StyleManager()->activateWindow();
        },
        false);
    Main.AddCommand(TMenuPlace::EditLayout, QStringLiteral("actEditAlign"), QStringLiteral("&Align..."), {},
                    [&Main, canvas] {
                        TfrmAlign dialog(&Main);
                        TFormPlacement placement(dialog);
                        if (dialog.exec() == QDialog::Accepted) canvas().AlignObjects(dialog.AlignInfo());
                    });
    Main.AddCommand(TMenuPlace::EditLayout, QStringLiteral("actEditAlignGrid"),
                    QStringLiteral("Align to Grid"), {}, [&Main, canvas] {
                        TAlignInfo info;
                        info.VertAlign = info.HorzAlign = TAlignMode::Grid;
                        // The configured grid size is clamped to at least 1, so a grid size of 0
                        // aligns in steps of 1 instead of 0.
                        info.GridX = std::max(1, Main.Config().GridSizeX);
                        info.GridY = std::max(1, Main.Config().GridSizeY);
                        canvas().AlignObjects(info);
                    });
    Main.AddCommand(TMenuPlace::EditLayout, QStringLiteral("actEditResize"), QStringLiteral("&Resize..."), {},
                    [&Main, canvas] {
                        TfrmResize dialog(&Main);
                        TFormPlacement placement(dialog);
                        if (dialog.exec() == QDialog::Accepted) canvas().ResizeObjects(dialog.ResizeInfo());
                    });
    Main.AddCommand(TMenuPlace::EditLayout, QStringLiteral("actEditAutoSize"), QStringLiteral("Auto &Size"),
                    {}, [canvas] {
                        TResizeInfo info;
                        // Auto Size is Resize with both width and height set to optimal, without
                        // the dialog.
                        info.WidthMode = info.HeightMode = TResizeMode::Optimal;
                        canvas().ResizeObjects(info);
                    });
    Main.AddCommand(TMenuPlace::EditLayout, QStringLiteral("actEditAutoLayout"),
                    QStringLiteral("Auto Layout..."), {}, [&Main, canvas] {
                        // The whole active page is rearranged, so a Yes/No question comes first;
                        // any answer but Yes leaves the page as it is.
                        if (Main.Prompts().Ask(&Main, QStringLiteral("Auto layout current page?"), false) ==
                            TAnswer::Yes)
                            canvas().AutoLayout();
                    });
    Main.AddCommand(TMenuPlace::None, QStringLiteral("actStraightenBezier"),
                    QStringLiteral("Straighten Bezier"), {},
                    [canvas] { canvas().SelectStraightenBeziers(); });
}

void TLayoutFeature::Refresh(TfrmDesigner* Current) {
    if (!Current) return;
    const TDesignPage& page = Current->Canvas().ActivePage();
    for (const char* n : {"actEditAlign", "actEditAlignGrid", "actEditResize", "actEditAutoSize"})
        FMain.Action(QString::fromLatin1(n))->setEnabled(page.SelCount() > 0);
    // Straighten Bezier is enabled whenever a Bezier line is among the selection.
    FMain.Action(QStringLiteral("actStraightenBezier"))
        ->setEnabled(page.ObjectTypeSelected(TDesignObjectType::dotBezier));
}
