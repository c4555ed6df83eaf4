// kovctl's commands as its dispatcher knows them against what tells of them: its --help (made from
// tools/kovctl/Usage.txt), the manual page made from the same text, the README and the user's manual. A
// command added to the dispatcher and not to them, or taken out of it and left in them, fails here.
#include "support/KovctlProcess.h"

#include "KovctlCommands.h"

#include "engine/audit/ChangeLog.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {
QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class TestKovctlUsage : public QObject {
    Q_OBJECT
private slots:
    void everyCommandIsTold_data();
    void everyCommandIsTold();
    void everyCommandPrintsItsUsage();
    void helpIsTheUsage();
    void logKindsAreTheLogs();
};

void TestKovctlUsage::everyCommandIsTold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line"); // how a line that names command NAME starts
    const KovctlResult help = runKovctl(QString(), {QStringLiteral("--help")});
    QTest::newRow("kovctl --help") << help.out.join(QLatin1Char('\n')) << "^  NAME( |$)";
    // roff writes a hyphen as "\-".
    const QString manual = fileText(QStringLiteral(KOV_BINARY_DIR "/packaging/kovctl.1"));
    QTest::newRow("manual page") << QString(manual).replace(QStringLiteral("\\-"), QStringLiteral("-"))
                                 << "^\\.B NAME( |$)";
    QTest::newRow("README") << fileText(QStringLiteral(KOV_SOURCE_DIR "/README.md"))
                            << "^kovctl (\\[--db DATABASE\\] )?NAME( |$)";
    QTest::newRow("user's manual") << fileText(QStringLiteral(KOV_SOURCE_DIR "/docs/manual/kovctl.md"))
                                   << "^\\| `kovctl NAME( |`)";
}

void TestKovctlUsage::everyCommandIsTold() {
    QFETCH(QString, text);
    QFETCH(QString, line);
    QVERIFY(!text.isEmpty());
    QStringList missing;
    for (const auto& [name, command] : kovctlCommands()) {
        const QRegularExpression names(
            QString(line).replace(QStringLiteral("NAME"), QRegularExpression::escape(name)),
            QRegularExpression::MultilineOption);
        if (!names.match(text).hasMatch())
            missing << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

// Each command answers --help with its own usage, and does nothing else.
void TestKovctlUsage::everyCommandPrintsItsUsage() {
    for (const auto& [name, command] : kovctlCommands()) {
        const KovctlResult r = runKovctl(QString(), {name, QStringLiteral("--help")});
        QVERIFY2(r.exitCode == 0, qPrintable(name + QStringLiteral(": ") + r.err));
        QCOMPARE(r.err, QString());
        const QRegularExpression usage(QStringLiteral("^usage: kovctl (\\[--db DATABASE\\] )?%1( |$)")
                                           .arg(QRegularExpression::escape(name)));
        QVERIFY2(usage.match(r.out.value(0)).hasMatch(),
                 qPrintable(name + QStringLiteral(": ") + r.out.value(0)));
    }
}

// What --help prints is the usage text the manual page is made from, whole.
void TestKovctlUsage::helpIsTheUsage() {
    const KovctlResult r = runKovctl(QString(), {QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    const QStringList usage = QString::fromUtf8(KovctlUsage).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(r.out, usage);
}

// The kinds `log --kind` is told to take are the ones the log has, each as it is typed (quoted where it
// holds a blank), in the usage and in the user's manual.
void TestKovctlUsage::logKindsAreTheLogs() {
    const QString usage = QString::fromUtf8(KovctlUsage);
    const qsizetype from = usage.indexOf(QStringLiteral("\n  log "));
    QVERIFY(from >= 0);
    const QString log = usage.mid(from, usage.indexOf(QStringLiteral("\n\n"), from) - from).simplified();
    const QString manual = fileText(QStringLiteral(KOV_SOURCE_DIR "/docs/manual/kovctl.md"));
    for (const QString& kind : ChangeLog::kinds()) {
        const QString typed =
            kind.contains(QLatin1Char(' ')) ? QLatin1Char('"') + kind + QLatin1Char('"') : kind;
        QVERIFY2(log.contains(typed), qPrintable(typed));
        QVERIFY2(manual.contains(QStringLiteral("«%1»").arg(kind)), qPrintable(kind));
    }
}

QTEST_GUILESS_MAIN(TestKovctlUsage)
#include "test_kovctl_usage.moc"
