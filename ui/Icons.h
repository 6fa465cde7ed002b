// The program's pictures: the desktop's icon theme by freedesktop name ("document-save", "zoom-in"),
// else the picture of that name bundled with the program (ui/icons), so that every command and tool
// has one under any desktop. The program's own kinds ("entiva-tool-table") are bundled only.
#pragma once

#include <QIcon>
#include <QStringList>

QIcon ThemeIcon(const QString& Name);
// The bundled picture alone, never the theme's.
QIcon BundledIcon(const QString& Name);
QStringList BundledIconNames();
