#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>

// The program's settings files (kov.ini, Settings.ini, the connection files): plain INI text in UTF-8.
//
// A line is a section header "[name]", a key line "key=value", a comment (first non-blank character ';'
// or '#'), or blank. Names and values are taken as written, without the blanks around them: a backslash
// is an ordinary character (Windows paths stay as they are), a ';' after a value belongs to the value,
// section and key names match regardless of the case of Latin letters. A line that is none of these is
// skipped. When a key occurs twice, the first occurrence counts; a section that occurs twice is one
// section. Keys above the first header belong to the section with the empty name.
//
// Changing a key rewrites only that key's line (or adds one line, or a section at the end); every other
// byte of the file - comments, blank lines, skipped lines, order, line ends - stays as it was. The file is
// replaced as a whole through a temporary file in its folder, so a reader never sees half a file and the
// file keeps its permissions.
namespace IniFile {

class Document {
public:
    Document() = default;
    // A document over the given text, not tied to a file until load() (used for checks and tests).
    explicit Document(QByteArray text);

    // Reads the file; a missing file gives an empty document that save() creates. Throws KovError when
    // the file exists but cannot be read.
    static Document load(const QString& file);

    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    bool contains(const QString& section, const QString& key) const;
    // The section's key names in file order, each once.
    QStringList keys(const QString& section) const;

    // Sets the first occurrence of the key, or adds it at the end of the section's first block, or adds
    // the section at the end of the file. Blanks around the value are dropped (the format cannot keep
    // them). Throws KovError, leaving the text as it was, when a name or value cannot be written as one
    // line or when the edited text would not read back as exactly this change.
    void setValue(const QString& section, const QString& key, const QString& value);

    const QByteArray& text() const { return text_; }
    const QString& fileName() const { return fileName_; }
    // True when the text differs from what was read (or last saved).
    bool isModified() const { return text_ != saved_; }

    // Replaces the file with the text. A file that does not exist yet is created with
    // `newFilePermissions` when given (an existing file keeps its own). Throws KovError when the file
    // cannot be written; the file is then as it was before.
    void save(QFileDevice::Permissions newFilePermissions = {});

    struct Entry {
        QString section;
        QString key;
        QString value;
        bool operator==(const Entry&) const = default;
    };
    // Every key line the reader takes, in file order (duplicates included).
    const QList<Entry>& entries() const { return entries_; }

private:
    QString fileName_;
    QByteArray text_;
    QByteArray saved_;
    QList<Entry> entries_;
};

// One key from the file; every call opens the file, so workstations sharing it see each other's changes.
// Throws KovError when the file exists but cannot be read.
QString read(const QString& file, const QString& section, const QString& key, const QString& fallback = {});
// Changes one key and writes the file when that changed anything. Throws KovError when the file cannot
// be read or written.
void write(const QString& file, const QString& section, const QString& key, const QString& value);

} // namespace IniFile
