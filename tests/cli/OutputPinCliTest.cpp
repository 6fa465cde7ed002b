// The files entiva-cli writes for the example models and two fixtures stay byte for byte what they were
// when these hashes were taken: the scripts (less their date line), the model saved again, and the page
// as PNG and SVG. Speed work on loading, generating and painting must not change a byte of them; a
// deliberate change of an output updates its hash here, in the same commit.
#include "CliRunner.h"
#include "foundation/TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Pinned {
    const char* Model; // under the source tree
    const char* Output;
    const char* Sha256;
};

const Pinned kPinned[] = {
    {"data/examples/shop_MYSQL5.ntm", "create.sql",
     "b8ce0c810965be678d541f33b09428fb54b47ede3d2ad0e140aa7d75dd320fbc"},
    {"data/examples/shop_MYSQL5.ntm", "drop.sql",
     "6cea10a3626ae907cb1c203870513c1f86db4e964d753c1037f5915aa60d1930"},
    {"data/examples/shop_MYSQL5.ntm", "saved.ntm",
     "c6b69f094ea4aab639829d22590c7a4cd781e50eda34b7749f5b1de47113bbaf"},
    {"data/examples/shop_MYSQL5.ntm", "page.png",
     "de509b6bbe8411fa20a4f2d175b627dd7b3a8f3085315a9bad819cf38bbf7b66"},
    {"data/examples/shop_MYSQL5.ntm", "page.svg",
     "a93f87278674d0a6952455cc3fca8f71c55638cb26a4624ca8b6d0ced972c560"},
    {"data/examples/shop_POSTGRESQL9.ntm", "create.sql",
     "381df5f389c766d6eb397f5020633eebcdd6e3143e8ec2c39702719b3dda3805"},
    {"data/examples/shop_POSTGRESQL9.ntm", "drop.sql",
     "ed5bbbdac08454ca7e7fb5f44a39c7ea4c1191fe0ea22a55520b47249d86cdc4"},
    {"data/examples/shop_POSTGRESQL9.ntm", "saved.ntm",
     "d0ddad90f3a1f613e38618d5ffa217b4f3ad236717b3d317ada2bbeafac6d5eb"},
    {"data/examples/shop_POSTGRESQL9.ntm", "page.png",
     "ae62557f41d6fbc2d681e8e773fd370a910619191f61bca539645e677004b73e"},
    {"data/examples/shop_POSTGRESQL9.ntm", "page.svg",
     "b7657c5ca927a0b26f8638894779f67eaa7f2bc9dc9a3bf8a7d2e42b5a9a93bc"},
    {"data/examples/shop_SQLITE3.ntm", "create.sql",
     "94c40f85da495e038f29c8ab49f03b55f8d748302063b2785eaf8be3029043f1"},
    {"data/examples/shop_SQLITE3.ntm", "drop.sql",
     "687785cccae1dda113b0ae136db953719db3b6cbe8b3996d33da47cad7cbfa22"},
    {"data/examples/shop_SQLITE3.ntm", "saved.ntm",
     "350a1bc4fd5a149db9209cf39fdddafd0df746be1aa906d0589deb91a5b81edf"},
    {"data/examples/shop_SQLITE3.ntm", "page.png",
     "e3640e04dbe7af9ead2443a3df1e1706c04d5ccca85b22ad02dd702681ac289b"},
    {"data/examples/shop_SQLITE3.ntm", "page.svg",
     "5b9dd9099f0a698924aeec63f9317824269192ecdbfff4dcb4f4f4f7fe9c6e07"},
    {"tests/fixtures/models/annotations.ntm", "create.sql",
     "7ee64277494451f6068c5f1db28607025b26d022c99786099a007792722b32ca"},
    {"tests/fixtures/models/annotations.ntm", "drop.sql",
     "422efaea0527c6ce7ed0bd107dba1ca7623e9cf65b2d2dc8f0ec0d0d51d0e0b1"},
    {"tests/fixtures/models/annotations.ntm", "saved.ntm",
     "8aae880229c6999b1baf20ea503dad3736de07755ecb8f8841817802404108f2"},
    {"tests/fixtures/models/annotations.ntm", "page.png",
     "5800093ebef1a77f4442068c0f5d1fa043a9442a4cc907f268589da8a838a55a"},
    {"tests/fixtures/models/annotations.ntm", "page.svg",
     "acc2820370678b3cbe6ae9dcabde3084a101b11416e992c25b2e2c6b73ad3614"},
    {"tests/fixtures/models/unknown_types.ntm", "create.sql",
     "5bf2c2d8c57dc325f4a92252e8176818dd00ec70b61100c971eca9ddf8e7dae4"},
    {"tests/fixtures/models/unknown_types.ntm", "drop.sql",
     "652a4ae6802d6645955329e1e1c1a392ae72cf52834ac1dcf84c495e9e70c7b2"},
    {"tests/fixtures/models/unknown_types.ntm", "saved.ntm",
     "f3e04a0a32d2ae964a899a13010f428eb94035dde82915941d6b79ee23cc7fd0"},
    {"tests/fixtures/models/unknown_types.ntm", "page.png",
     "24ecc711dfdda3e89ebc8166ca6a7495f09f990ac44a2490bb826d932401e23d"},
    {"tests/fixtures/models/unknown_types.ntm", "page.svg",
     "92664fb82d8f7c5137f153284e18275ae0e315b660b24cf970fdb9780b56dfe5"},
};

// The file's bytes without the script header's date line, the one part that follows the clock.
QByteArray Pinnable(const QString& File) {
    QByteArray bytes = ReadFileBytes(File);
    static const QByteArray date = "/*  Date     :";
    for (qsizetype at = bytes.indexOf(date); at >= 0; at = bytes.indexOf(date, at)) {
        const qsizetype end = bytes.indexOf('\n', at);
        bytes.remove(at, end < 0 ? bytes.size() - at : end + 1 - at);
    }
    return bytes;
}

} // namespace

TEST(OutputPin, ScriptsSavedModelsAndPicturesKeepTheirBytes) {
    const QString source = QStringLiteral(ENTIVA_DATA_DIR "/..");
    QString lastModel;
    QTemporaryDir dir;
    for (const Pinned& pin : kPinned) {
        const QString model = QDir(source).filePath(QString::fromLatin1(pin.Model));
        if (model != lastModel) {
            lastModel = model;
            for (const QStringList& args :
                 {QStringList{QStringLiteral("generate"), model, QStringLiteral("-o"),
                              dir.filePath("create.sql"), QStringLiteral("--drop"), dir.filePath("drop.sql")},
                  QStringList{QStringLiteral("save"), model, QStringLiteral("-o"), dir.filePath("saved.ntm")},
                  QStringList{QStringLiteral("export-image"), model, QStringLiteral("-o"),
                              dir.filePath("page.png")},
                  QStringList{QStringLiteral("export-image"), model, QStringLiteral("-o"),
                              dir.filePath("page.svg")}}) {
                const CliResult r = RunCli(args, dir.path());
                ASSERT_EQ(r.ExitCode, 0) << args.join(u' ').toStdString() << ": " << r.Err.toStdString();
            }
        }
        const QByteArray hash =
            QCryptographicHash::hash(Pinnable(dir.filePath(QString::fromLatin1(pin.Output))),
                                     QCryptographicHash::Sha256)
                .toHex();
        EXPECT_EQ(hash, QByteArray(pin.Sha256)) << pin.Model << " " << pin.Output;
    }
}
