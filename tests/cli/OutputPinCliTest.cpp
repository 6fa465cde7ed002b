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
     "5d24aa9d261b454827f694f9ada8050652dcb28ccf1f7a3e0f8a6808579a7261"},
    {"data/examples/shop_MYSQL5.ntm", "page.png",
     "a044008a8cdc7deea139e84067ffad997ee143e85490758f930de7b365b58b68"},
    {"data/examples/shop_MYSQL5.ntm", "page.svg",
     "a1ae820af18f401b739219c3c15b36a2698865a9a7f64c2e106a72a75fff3d19"},
    {"data/examples/shop_POSTGRESQL9.ntm", "create.sql",
     "381df5f389c766d6eb397f5020633eebcdd6e3143e8ec2c39702719b3dda3805"},
    {"data/examples/shop_POSTGRESQL9.ntm", "drop.sql",
     "ed5bbbdac08454ca7e7fb5f44a39c7ea4c1191fe0ea22a55520b47249d86cdc4"},
    {"data/examples/shop_POSTGRESQL9.ntm", "saved.ntm",
     "1e6bedeb3ec50fd18f7739f597bd086bb243dfbc8f65eeab0365e15ebd7ff27d"},
    {"data/examples/shop_POSTGRESQL9.ntm", "page.png",
     "4eabfddecb08f5c021f2c67fbe2880a491ebb455fd0d1d9365eb70f97e132f89"},
    {"data/examples/shop_POSTGRESQL9.ntm", "page.svg",
     "78f0cd7e0545093e59c37232ec28f8275ab6b0a80b2ec94a73ab8137daa9705c"},
    {"data/examples/shop_SQLITE3.ntm", "create.sql",
     "94c40f85da495e038f29c8ab49f03b55f8d748302063b2785eaf8be3029043f1"},
    {"data/examples/shop_SQLITE3.ntm", "drop.sql",
     "687785cccae1dda113b0ae136db953719db3b6cbe8b3996d33da47cad7cbfa22"},
    {"data/examples/shop_SQLITE3.ntm", "saved.ntm",
     "12480d6cf3c57845e084363c341b8141a1bcde09edf6b9362d7c86f157f0d4fb"},
    {"data/examples/shop_SQLITE3.ntm", "page.png",
     "2f8c87e43c8f982bb1c47d929f7593a7adbfa2f04493ab29f18bab82b959e132"},
    {"data/examples/shop_SQLITE3.ntm", "page.svg",
     "b57c54a28bc4de2622c7824aa7e27ba6b173f709fc943dae263c6f07fecb8098"},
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
