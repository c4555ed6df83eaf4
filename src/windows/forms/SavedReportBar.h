#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The line under a window that builds reports: "Отчет сохранен: <file>" and a button that opens its
// folder, shown from the first report on. It is the one way a written report reaches the user: it says
// where the file is, whether or not a program could be started to show it, and a program that could not
// be started is told in a message.
class SavedReportBar : public QWidget {
    Q_OBJECT
public:
    explicit SavedReportBar(QWidget* parent = nullptr);

    // A report was written to `path`: shows where, then starts the desktop's program for it.
    void deliver(const QString& path);
    // The file of the last report; empty before the first.
    QString path() const { return path_; }
    // Opens the last report's folder; a failure is told in a message.
    void openFolder();

    QLabel* lbPath;
    QPushButton* bnFolder;

    // Starts the desktop's program for a file or folder, calling `failed` when none could be started.
    // Replaceable in tests.
    std::function<void(const QString& path, std::function<void()> failed)> open;

    // "Отчет сохранен: <file>"
    static QString savedText(const QString& path);
    // What is said when no program could show the report.
    static QString notOpenedText(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPath();
    QString path_;
};
