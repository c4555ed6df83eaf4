#include "KovctlContext.h"

#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

QSqlDatabase KovctlContext::openUser() const {
    return openConnection(config, QLatin1String(ConnectionConfig::UserAccount), QStringLiteral("kovctl"));
}

QSqlDatabase KovctlContext::openAdmin() const {
    return openConnection(config, QLatin1String(ConnectionConfig::AdminAccount),
                          QStringLiteral("kovctl_adm"));
}

QString KovctlContext::option(const QString& name) const {
    const qsizetype i = args.indexOf(name);
    return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : QString();
}

bool KovctlContext::flag(const QString& name) const {
    return args.contains(name);
}

QString readPassword(const char* prompt) {
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::fprintf(stderr, "%s", prompt);
        tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

void out(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}
void err(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}
