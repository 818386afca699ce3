#pragma once

#include <QByteArray>
#include <QString>

namespace murmex {

// Windows metafiles as SVG, converted by libraries made for them: enhanced metafiles (EMF) by
// libemf2svg, the older Windows metafiles (WMF, with or without the placeable header) by libwmf.
// The libraries are old C code that may crash on a damaged file: the console runs these only in
// its helper process (see metafile_pictures.h), and the fuzz targets feed them arbitrary bytes.
struct MetafileSvg {
  QByteArray svg;  // empty when the file cannot be converted
  QString error;
};

MetafileSvg EmfToSvg(const QByteArray& emf);
MetafileSvg WmfToSvg(const QByteArray& wmf);

// By the file's extension (compared in upper case): "EMF" or "WMF"; anything else is refused.
MetafileSvg MetafileFileToSvg(const QString& path);

}  // namespace murmex
