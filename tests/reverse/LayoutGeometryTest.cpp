// The geometry of Auto Layout on real schemas: the shipped examples laid out, and the public sample
// schemas read from SQLite into new models (placed as reverse engineering places them). For each a row of
// a table: overlapping boxes, lines through boxes, labels over boxes or labels, crossings (with dot's
// count for the same boxes and lines beside them when dot is installed, held to at most dot's) and the
// shape; pictures of every layout (PNG and SVG) go to the build folder's pictures/layout.
#include "LayoutMeasure.h"
#include "ReverseTestUtils.h"
#include "diagram/DbConnector.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/GraphLayout.h"
#include "diagram/PageExport.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

using namespace layouttest;
using namespace reversetest;

namespace {

struct TSubject {
    const char* Name;
    const char* File; // a model under data/examples, or a SQLite script under the corpora
};

std::ostream& operator<<(std::ostream& Out, const TSubject& S) {
    return Out << S.Name;
}

QString PicturesDir() {
    const QString dir = QStringLiteral(ENTIVA_PICTURES_DIR "/layout");
    QDir().mkpath(dir);
    return dir;
}

class LayoutGeometry : public ::testing::TestWithParam<TSubject> {
protected:
    static void TearDownTestSuite() {
        std::printf("\n%-22s %5s %5s %8s %8s %7s %9s %5s %7s %9s\n", "layout", "boxes", "lines", "overlaps",
                    "through", "labels", "crossings", "dot", "aspect", "dotaspect");
        for (const std::string& row : Rows())
            std::printf("%s\n", row.c_str());
    }
    static std::vector<std::string>& Rows() {
        static std::vector<std::string> rows;
        return rows;
    }
    const TQtTextMeasurer FMeasurer;
};

TEST_P(LayoutGeometry, HasNoOverlapsNorLinesThroughBoxes) {
    const TSubject& s = GetParam();
    const QString file = QString::fromLatin1(s.File);
    std::unique_ptr<TDbDesigner> model;
    if (file.endsWith(u".ntm")) {
        model = std::make_unique<TDbDesigner>(ShippedSchemas());
        model->LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/") + file);
        TDesignerCanvas canvas(*model, FMeasurer);
        canvas.AutoLayout();
    } else {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("corpus.db"));
        const QString script = file.startsWith(u"sakila")
                                   ? QStringLiteral(ENTIVA_SAKILA_DIR "/sqlite-sakila-schema.sql")
                                   : QStringLiteral(ENTIVA_CORPORA_DIR "/") + file;
        ASSERT_NO_FATAL_FAILURE(
            RunClient(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), db}, ReadTextFile(script)));
        const std::unique_ptr<TLiveSession> connection = Connect(QStringLiteral("sqlite:") + db);
        TReverseEngineeringConfig options;
        TReverseDatabaseResult read = ReverseDatabase(*connection, ShippedSchemas(),
                                                      QStringLiteral("SQLITE3"), {}, {}, options, FMeasurer);
        ASSERT_EQ(read.Failures, 0) << read.Warnings.join(u'\n').toStdString();
        model = std::move(read.Document);
    }
    TDesignPage& page = *model->DesignPages()->MainPage();
    const TPageGeometry g = Geometry(page);
    const TLayoutMetrics ours = MeasureLayout(g.Boxes, g.Edges, g.Routes);
    const std::optional<TLayoutMetrics> dot = DotMetrics(g);
    const int labels = LabelCollisions(g);
    char row[200];
    std::snprintf(row, sizeof row, "%-22s %5zu %5zu %8d %8d %7d %9d %5s %7.2f %9s", s.Name, g.Boxes.size(),
                  g.Edges.size(), ours.Overlaps, ours.LinesThroughBoxes, labels, ours.Crossings,
                  dot ? std::to_string(dot->Crossings).c_str() : "-", ours.Aspect(),
                  dot ? QString::number(dot->Aspect(), 'f', 2).toStdString().c_str() : "-");
    Rows().push_back(row);
    for (const char* ext : {"png", "svg"})
        PageExport::SavePagePicture(page, FMeasurer, 100,
                                    PicturesDir() + u'/' + QString::fromLatin1(s.Name) + u'.' +
                                        QLatin1String(ext));

    EXPECT_EQ(ours.Overlaps, 0);
    EXPECT_EQ(ours.LinesThroughBoxes, 0);
    EXPECT_EQ(labels, 0);
    EXPECT_GE(ours.Aspect(), 0.5);
    EXPECT_LE(ours.Aspect(), 2.0);
    if (dot) {
        // Fewer than dot, unless neither crosses at all.
        if (dot->Crossings > 0) {
            EXPECT_LT(ours.Crossings, dot->Crossings);
        } else {
            EXPECT_EQ(ours.Crossings, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, LayoutGeometry,
                         ::testing::Values(TSubject{"shop_SQLITE3", "shop_SQLITE3.ntm"},
                                           TSubject{"shop_POSTGRESQL9", "shop_POSTGRESQL9.ntm"},
                                           TSubject{"shop_MYSQL5", "shop_MYSQL5.ntm"},
                                           TSubject{"sakila", "sakila"},
                                           TSubject{"chinook", "chinook/sqlite.sql"},
                                           TSubject{"northwind", "northwind/sqlite.sql"},
                                           TSubject{"gravity", "gravity/sqlite.sql"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
