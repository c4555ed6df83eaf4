#pragma once

// The two file formats behind WorkbookReader, and the messages they share. Only the reader's own files
// include this.

#include "engine/io/WorkbookReader.h"

class WorkbookReader::Source {
public:
    virtual ~Source() = default;
    virtual QStringList sheetNames() const = 0;
    virtual SheetValues::Cells readSheet(int index) const = 0;
    // By default from readSheet, row by row.
    virtual void readRows(int index, const QString& path, const WorkbookReader::RowHandler& handler) const;
    // Parts exist only in .xlsx packages; the default says so.
    virtual QByteArray part(const QString& partName) const;
    virtual QString sheetPart(int index) const;
};

namespace workbookfile {
QString nativePath(const QString& path);
[[noreturn]] void throwDamaged(const QString& path, const QString& detail);
[[noreturn]] void throwNotWorkbook(const QString& path);
[[noreturn]] void throwPasswordProtected(const QString& path);

// The package is read from its file as parts are needed; `data` is the whole compound file.
std::unique_ptr<WorkbookReader::Source> openPackage(const QString& path);
std::unique_ptr<WorkbookReader::Source> openCompoundWorkbook(const QString& path, const QByteArray& data);
} // namespace workbookfile
