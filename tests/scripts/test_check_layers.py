"""The folder-edge check passes on the source tree and fails on each kind of upward or outward include."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "scripts" / "check-layers"


def run(root):
    return subprocess.run([sys.executable, str(CHECK), "--root", str(root)], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def test_source_tree_is_clean(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_offending_includes_fail(self):
        cases = [
            ("model/DbTable.cpp", '#include "diagram/ERObject.h"', "model may not include diagram"),
            ("foundation/XML.h", '#include "dbms/Schema.h"', "foundation may not include dbms"),
            ("diagram/DesignPage.cpp", '#include "sqlgen/Scripter.h"', "diagram may not include sqlgen"),
            ("dbms/Schema.cpp", '#include "../model/Model.h"', "climbs out of its folder"),
            ("model/Model.cpp", "#include <QtWidgets/QWidget>", "QtWidgets outside a gui folder"),
            ("diagram/DbDesigner.cpp", '#include "diagram/gui/CanvasWidget.h"', "diagram may not include gui"),
            ("diagram/gui/CanvasWidget.cpp", '#include "app/MainWindow.h"', "gui may not include app"),
        ]
        for file, line, message in cases:
            with self.subTest(file=file, line=line), tempfile.TemporaryDirectory() as tmp:
                path = pathlib.Path(tmp, file)
                path.parent.mkdir(parents=True)
                path.write_text('#include "Own.h"\n' + line + "\n")
                result = run(tmp)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)

    def test_allowed_includes_pass(self):
        with tempfile.TemporaryDirectory() as tmp:
            for file, line in [("diagram/ERObject.h", '#include "model/InterfaceObject.h"'),
                               ("tests/model/X.cpp", '#include "sqlgen/Scripter.h"'),
                               ("model/gui/frmX.cpp", "#include <QDialog>"),
                               ("database/gui/frmY.cpp", '#include "diagram/gui/CanvasWidget.h"')]:
                path = pathlib.Path(tmp, file)
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(line + "\n")
            self.assertEqual(run(tmp).returncode, 0, run(tmp).stderr)


if __name__ == "__main__":
    unittest.main()
