// Picture formats Qt does not write: GIF (palette of at most 256 colours, LZW) and the placeable
// Windows metafile holding the picture as one device-independent bitmap. Both return the file's bytes.
#pragma once

#include <QByteArray>
#include <QImage>

QByteArray EncodeGif(const QImage& Image);
// The metafile states its size for DotsPerInch, as the screen that made the picture has it.
QByteArray EncodeWmf(const QImage& Image, int DotsPerInch = 96);
